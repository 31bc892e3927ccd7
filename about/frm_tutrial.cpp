// SPDX-License-Identifier: MIT
#include "about/frm_tutrial.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/form_setup.h"

namespace glyphveil {
namespace {

constexpr int kWidthTwips = 6495;
constexpr int kHeightTwips = 3705;
constexpr int kButtonWidthTwips = 1215;

constexpr const char16_t* kLines[] = {
    u"このソフトウェアは、HTMLファイル上に記載する文字をHTMLファイル専用の文字コード、JavaScriptを使用"
    u"したタグに変換して読み取られにくくするソフトウェアです。",
    u"変換後のコードは、ブラウザで表示したときには変換前と同じ表示となります。",
    u"作成されたコードを使用したHTMLファイルはInternet ExplorerやFirefoxといった主要なブラウザで表示可能"
    u"です。",
    u"",
    u"特に、インターネット上を巡回してホームページ上に記載されたメールアドレスを収集するプログラム対策、"
    u"｢ < ｣、｢ > ｣などの通常HTML文章では使用できない文字を使用する場合に効力を発揮します。",
    u"",
    u"HTMLファイルに貼り付けるメール送信タグの作成が簡単に行えるようにもなっています。",
    u"",
    u"また、「HTML リスク チェッカー」機能を使用することにより、既に存在するHTMLファイル内に直接記載されて"
    u"いるメールアドレスを検出して、簡単に安全なコードに修正することもできます。",
    u"",
    // The help document the program ships beside itself.
    u"もしわからない事がありましたら、ヘルプファイル (Tessaron.html)もご覧ください。",
};

// One line of a sunken separator.
QFrame* Line(const QString& name, QPalette::ColorRole role, QWidget* parent) {
    auto* line = Named(new QFrame(parent), name);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, palette.color(role));
    line->setPalette(palette);
    return line;
}

}  // namespace

QString TutorialText() {
    QString text;
    for (const char16_t* line : kLines) text += QString::fromUtf16(line) + QStringLiteral("\r\n");
    return text;
}

FrmTutrial::FrmTutrial(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmTutrial"));
    const QString title = QStringLiteral("このソフトについて");
    setWindowTitle(title);

    auto* heading = Named(new QLabel(title, this), QStringLiteral("lbl"));
    QFont larger = heading->font();
    larger.setBold(true);
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    heading->setFont(larger);

    auto* text = Named(new QPlainTextEdit(this), QStringLiteral("Txt"));
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setPlainText(TutorialText());

    auto* ok = Named(new QPushButton(QStringLiteral("OK(&O)"), this), ArrayName(QStringLiteral("Cmd"), 0));
    ok->setDefault(true);
    ok->setMinimumWidth(TwipsToPixels(kButtonWidthTwips, this));
    // Esc closes the dialog as OK does: there is nothing to cancel.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* form = new QVBoxLayout(this);
    form->addWidget(heading);
    form->addWidget(text, 1);
    auto* separator = new QVBoxLayout;
    separator->setSpacing(0);
    separator->addWidget(Line(ArrayName(QStringLiteral("Lin"), 0), QPalette::Dark, this));
    separator->addWidget(Line(ArrayName(QStringLiteral("Lin"), 1), QPalette::Light, this));
    form->addLayout(separator);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    form->addLayout(buttons);

    ApplyInterfaceFont(this);
    resize(TwipsSize(kWidthTwips, kHeightTwips, this));
    ok->setFocus();
}

void ShowAboutDialog(QWidget* owner) {
    // Guarded: an owner torn down during exec() takes the dialog along.
    const QPointer<FrmTutrial> dialog = new FrmTutrial(owner);
    dialog->exec();
    delete dialog.data();
}

}  // namespace glyphveil
