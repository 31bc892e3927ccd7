// SPDX-License-Identifier: MIT
// The ten pages of the risk checker and their controls.
#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "controls/form_setup.h"
#include "controls/rframe.h"
#include "controls/line_file_drop.h"
#include "riskcheck/window/frm_risk_check.h"

namespace glyphveil {
namespace {

const QString kLbl = QStringLiteral("Lbl");

struct PageText {
    const char16_t* heading;
    const char16_t* explanation;
};

// Heading and explanation of each page; page 3's explanation is the scan's.
constexpr PageText kPages[10] = {
    {u"HTML リスク チェッカー",
     u"このウィザードで、既に作成されているHTMLファイルをスキャンして、より安全なファイルに変換することができます。\r\n"
     u"[次へ]をクリックしてください。"},
    {u"ファイルの選択",
     u"スキャンを行うファイルを選択してください。\r\nテキストボックス内へファイルをドラッグしても選択できます。"},
    {u"スキャン中...", u"ファイルのスキャンを行っています。\r\nしばらくお待ち下さい..."},
    {u"スキャン結果", u""},
    {u"保存先の設定", u"修正後のファイルの保存先を入力してください。"},
    {u"出力形式の選択", u"修正に使用する出力形式を選択してください。"},
    {u"設定の確認",
     u"以下の設定で非安全要素の除去を行います。\r\n設定を変更する必要がある場合は戻って変更してください。"},
    {u"修正作業中...", u"非安全要素の除去作業を行っています。\r\nしばらくお待ち下さい..."},
    {u"作業完了！",
     u"修正作業が完了しました。\r\n「完了」をクリックして終了してください。\r\n\r\n"
     u"修正したファイルをチェックする場合は「ファイルの確認」ボタンをクリックしてください。"},
    {u"スキャン結果",
     u"スキャンの結果、非安全要素は発見されませんでした。\r\n"
     u"「キャンセル」をクリックして終了するか、修正を行う項目を手動で追加する場合は「次へ」をクリックして続行してください。"},
};

// Labels show CR LF as one line break.
QString Shown(const char16_t* text) { return QString::fromUtf16(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QLabel* Label(QWidget* parent, int index, const QString& text) {
    auto* label = Named(new QLabel(text, parent), ArrayName(kLbl, index));
    label->setWordWrap(true);
    return label;
}

}  // namespace

void FrmRiskCheck::BuildPages() {
    pages_ = Named(new QStackedWidget(this), QStringLiteral("Pages"));
    for (int i = 0; i < 10; ++i) {
        page_[i] = BuildPage(i);
        pages_->addWidget(page_[i]);
    }
}

QWidget* FrmRiskCheck::BuildPage(int index) {
    auto* page = Named(new QWidget, ArrayName(QStringLiteral("PicFrame"), index));
    if (index == 0 || index == 8) {
        page->setAutoFillBackground(true);
        QPalette white = page->palette();
        white.setColor(QPalette::Window, Qt::white);
        page->setPalette(white);
    }
    // Headings are Lbl(0), Lbl(2), Lbl(5), Lbl(8), Lbl(10), Lbl(14), Lbl(17),
    // Lbl(19), Lbl(22), Lbl(24); each explanation is the label after it.
    static constexpr int kHeading[10] = {0, 2, 5, 8, 10, 14, 17, 19, 22, 24};
    auto* layout = new QVBoxLayout(page);
    QLabel* heading = Label(page, kHeading[index], Shown(kPages[index].heading));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(11.25);
    heading->setFont(bold);
    layout->addWidget(heading);
    QLabel* explanation = Label(page, kHeading[index] + 1, Shown(kPages[index].explanation));
    layout->addWidget(explanation);
    lbl_[kHeading[index]] = heading;
    lbl_[kHeading[index] + 1] = explanation;

    switch (index) {
        case 1: {
            auto* frame = new RFrame(ArrayName(QStringLiteral("RFrame"), 0), page);
            frame->SetCaption(QString());
            auto* row = new QHBoxLayout(frame);
            lbl_[4] = Label(frame, 4, QStringLiteral("ファイル名 : "));
            lbl_[4]->setWordWrap(false);
            txtFileName_ = Named(new QLineEdit(frame), QStringLiteral("TxtFileName"));
            txtFileName_->setMaxLength(260);
            AcceptFileDrops(txtFileName_);
            lbl_[4]->setBuddy(txtFileName_);
            auto* browse = Named(new QPushButton(QStringLiteral("参照(&F)"), frame), QStringLiteral("CmdFrame01"));
            browse->setAutoDefault(false);
            connect(browse, &QPushButton::clicked, this, &FrmRiskCheck::OnBrowseFile);
            row->addWidget(lbl_[4]);
            row->addWidget(txtFileName_, 1);
            row->addWidget(browse);
            layout->addWidget(frame);
            layout->addStretch();
            break;
        }
        case 2:
            layout->addStretch();
            lbl_[7] = Label(page, 7, QString());
            lbl_[7]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            layout->addWidget(lbl_[7]);
            break;
        case 3: {
            list_ = Named(new QListWidget(page), QStringLiteral("List"));
            listBak_ = Named(new QListWidget(page), QStringLiteral("ListBak"));
            listBak_->hide();
            layout->addWidget(list_, 1);
            auto* row = new QHBoxLayout;
            row->addStretch();
            auto* add = Named(new QPushButton(QStringLiteral("項目の追加(&A)"), page), ArrayName(QStringLiteral("CmdFrame03"), 0));
            auto* correct = Named(new QPushButton(QStringLiteral("項目の修正(&F)"), page), ArrayName(QStringLiteral("CmdFrame03"), 1));
            add->setAutoDefault(false);
            correct->setAutoDefault(false);
            connect(add, &QPushButton::clicked, this, &FrmRiskCheck::OnAddItem);
            connect(correct, &QPushButton::clicked, this, &FrmRiskCheck::OnCorrectItem);
            row->addWidget(add);
            row->addWidget(correct);
            layout->addLayout(row);
            break;
        }
        case 4: {
            auto* frame = new RFrame(ArrayName(QStringLiteral("RFrame"), 1), page);
            frame->SetCaption(QString());
            auto* grid = new QGridLayout(frame);
            lbl_[12] = Label(frame, 12, QStringLiteral("保存先(&P) : "));
            lbl_[13] = Label(frame, 13, QStringLiteral("ファイル名(&F) : "));
            lbl_[12]->setWordWrap(false);
            lbl_[13]->setWordWrap(false);
            txtSavePath_ = Named(new QLineEdit(frame), QStringLiteral("TxtSavePath"));
            txtSaveName_ = Named(new QLineEdit(frame), QStringLiteral("TxtSaveName"));
            lbl_[12]->setBuddy(txtSavePath_);
            lbl_[13]->setBuddy(txtSaveName_);
            cmdFrame04_ = Named(new QPushButton(QStringLiteral("参照(&S)"), frame), QStringLiteral("CmdFrame04"));
            cmdFrame04_->setAutoDefault(false);
            connect(cmdFrame04_, &QPushButton::clicked, this, &FrmRiskCheck::OnBrowseFolder);
            grid->addWidget(lbl_[12], 0, 0);
            grid->addWidget(txtSavePath_, 0, 1);
            grid->addWidget(cmdFrame04_, 0, 2);
            grid->addWidget(lbl_[13], 1, 0);
            grid->addWidget(txtSaveName_, 1, 1, 1, 2);
            layout->addWidget(frame);
            chkFrame04_ = Named(new QCheckBox(QStringLiteral("元のファイルに上書きする(&O)"), page), QStringLiteral("ChkFrame04"));
            connect(chkFrame04_, &QCheckBox::toggled, this, &FrmRiskCheck::OnOverwriteToggled);
            layout->addWidget(chkFrame04_);
            layout->addStretch();
            break;
        }
        case 5: {
            auto* frame = new RFrame(ArrayName(QStringLiteral("RFrame"), 2), page);
            frame->SetCaption(QString());
            auto* column = new QVBoxLayout(frame);
            static constexpr const char16_t* kOptions[3] = {u"通常のコードのみ使用 (JavaScriptを使用しない)(&N)",
                                                            u"JavaScript使用コードで出力 (一部を除く)(&J)", u"削除(&D)"};
            for (int i = 0; i < 3; ++i) {
                optFrame05_[i] = Named(new QRadioButton(QString::fromUtf16(kOptions[i]), frame),
                                       ArrayName(QStringLiteral("OptFrame05"), i));
                column->addWidget(optFrame05_[i]);
            }
            lbl_[16] = Label(frame, 16,
                             QStringLiteral("JavaScriptを使用する場合、古いブラウザ等、一部のブラウザで正常に表示できなくなる可能性があります。"));
            QPalette red = lbl_[16]->palette();
            red.setColor(QPalette::WindowText, Qt::red);
            lbl_[16]->setPalette(red);
            column->addWidget(lbl_[16]);
            connect(optFrame05_[1], &QRadioButton::toggled, lbl_[16], &QLabel::setVisible);
            optFrame05_[1]->setChecked(true);
            layout->addWidget(frame);
            layout->addStretch();
            break;
        }
        case 6:
            txtSettings_ = Named(new QPlainTextEdit(page), QStringLiteral("txtSettings"));
            txtSettings_->setReadOnly(true);
            txtSettings_->setLineWrapMode(QPlainTextEdit::NoWrap);
            txtSettings_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            txtSettings_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            {
                QPalette face = txtSettings_->palette();
                face.setColor(QPalette::Base, face.color(QPalette::Button));
                txtSettings_->setPalette(face);
            }
            layout->addWidget(txtSettings_, 1);
            break;
        case 7:
            layout->addStretch();
            lbl_[21] = Label(page, 21, QString());
            lbl_[21]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            layout->addWidget(lbl_[21]);
            break;
        case 8: {
            lblHarvest_ = Named(new QLabel(page), QStringLiteral("LblHarvest"));
            lblHarvest_->setWordWrap(true);
            layout->addWidget(lblHarvest_);
            layout->addStretch();
            auto* row = new QHBoxLayout;
            row->addStretch();
            cmdFrame08_ = Named(new QPushButton(QStringLiteral("ファイルの確認(&V)..."), page), QStringLiteral("CmdFrame08"));
            cmdFrame08_->setAutoDefault(false);
            connect(cmdFrame08_, &QPushButton::clicked, this, &FrmRiskCheck::OnCheckFile);
            row->addWidget(cmdFrame08_);
            layout->addLayout(row);
            break;
        }
        default:
            layout->addStretch();
            break;
    }
    return page;
}

}  // namespace glyphveil
