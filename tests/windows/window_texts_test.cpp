// SPDX-License-Identifier: MIT
// Every window and dialog, in Japanese and in English, laid out at the dpi
// of the offscreen screen this run was started with (CTest runs the program
// on a 1280x800 screen at 96 and at 144 dpi): each visible text has its room, no two sibling
// controls overlap, no control sticks out of its parent, the window fits the screen's work area, no
// two controls of a window (menu bar included) share an access key, and an English window shows no
// Japanese text.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "about/frm_tutrial.h"
#include "agent/agent_platform.h"
#include "agent/window/frm_agent.h"
#include "agent/window/frm_agent_sub.h"
#include "agent/window/frm_setting.h"
#include "controls/application_look.h"
#include "frame/ini_control.h"
#include "frame/localised_text.h"
#include "frame/setting_keys.h"
#include "launcher/frm_menu.h"
#include "launcher/frm_ver.h"
#include "mailtag/frm_cre_ma.h"
#include "mailtag/frm_mail_addr.h"
#include "mainwindow/frm_main.h"
#include "pageencode/window/frm_file_encrypt.h"
#include "riskcheck/window/dlg_add_risk_check.h"
#include "riskcheck/window/frm_risk_check.h"
#include "tests/support/fake_services.h"
#include "tests/support/gui_test_app.h"

namespace glyphveil::test {
namespace {

// The work area every window must fit in, whatever the dpi.
constexpr QSize kWorkArea(1280, 800);

// Fonts follow the screen's dpi and nothing is scaled, as on a desktop set to
// 144 dpi: texts grow while the screen keeps its 1280x800 pixels. Set before
// the test environment makes the application.
[[maybe_unused]] const bool kUnscaled = qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");

// One row of the table: a name that becomes part of the test name, a factory given the test's
// temporary folder, and optionally menus outside the menu bar whose access keys and language are
// checked too.
struct WindowCase {
    const char* name;
    // Opens the window (not yet shown); the test shows it.
    std::function<std::unique_ptr<QWidget>(const QString& folder)> open;
    // Menus that belong to the window without being in its menu bar.
    std::function<QList<QMenu*>(QWidget*)> extraMenus = {};
};

// A factory for windows that need no setup. It returns the base pointer so that every case has the
// same return type.
template <typename T>
std::unique_ptr<QWidget> Make() {
    return std::make_unique<T>();
}

// The main window gets the test's temporary folder, with a trailing '/', as its program folder.
std::unique_ptr<QWidget> OpenMainWindow(const QString& folder) {
    FrmMain::Setup setup;
    setup.programFolder = folder + u'/';
    return std::make_unique<FrmMain>(setup);
}

// AllCases runs every row twice, once in Japanese and once in English.
const WindowCase kWindows[] = {
    {"MainWindow", OpenMainWindow},
    {"MainWindowScriptOutput",
     [](const QString& folder) {
         // A script output type shows the button of the no-script text.
         WriteNumber(SettingKey::EncodeType, 3);
         // The setting is written before the window is made, into the settings file that SetUp
         // pointed at the test's folder.
         return OpenMainWindow(folder);
     }},
    {"Launcher", [](const QString&) { return Make<FrmMenu>(); }},
    {"Version", [](const QString&) { return Make<Frmver>(); }},
    {"About", [](const QString&) { return Make<FrmTutrial>(); }},
    {"MailTagDetails", [](const QString&) { return Make<FrmMailAddr>(); }},
    {"TagWizard",
     [](const QString&) {
         // The radio button is looked up by name. If the wizard has no such button, the wizard
         // opens as it is.
         auto wizard = std::make_unique<FrmCreMA>();
         // The destination fields show once saving to a file is chosen.
         if (auto* save = wizard->findChild<QRadioButton*>(QStringLiteral("Opt01(1)")))
             save->setChecked(true);
         // This converts to the base pointer the table's factory type asks for.
         return std::unique_ptr<QWidget>(std::move(wizard));
     }},
    {"RiskChecker", [](const QString&) { return Make<FrmRiskCheck>(); }},
    {"RiskCheckItem", [](const QString&) { return Make<DlgAddRiskCheck>(); }},
    {"PageEncoding", [](const QString&) { return Make<FrmFileEncrypt>(); }},
    {"Settings", [](const QString&) { return Make<FrmSetting>(); }},
    {"SettingsOnADesktopHidingTheClipboard",
     [](const QString&) {
         // GNOME on Wayland: the dialog says the agent can't see copies there.
         RememberAgentClipboardRoad(ClipboardRoad::XWaylandOnly);
         auto dialog = Make<FrmSetting>();
         // The road is set back to Qt right after the dialog is made, so only its construction
         // sees XWaylandOnly and later cases get the usual road.
         RememberAgentClipboardRoad(ClipboardRoad::Qt);
         return dialog;
     }},
    {"AgentPrompt",
     [](const QString&) {
         // The slide time is set to zero before the prompt is made, so ShowPrompt leaves the
         // prompt where the slide ends rather than part way.
         FrmAgent::SetSlideMilliseconds(0);
         auto prompt = std::make_unique<FrmAgent>();
         prompt->Load();
         prompt->ShowPrompt();  // slid up into the work area's corner
         return std::unique_ptr<QWidget>(std::move(prompt));
     }},
    {"AgentTrayMenu",
     [](const QString&) {
         // The tray window's popup menu is in no menu bar, so the row's second function hands it
         // to the checker as an extra menu.
         auto tray = std::make_unique<FrmAgentSub>();
         tray->Load(nullptr);
         return std::unique_ptr<QWidget>(std::move(tray));
     },
     [](QWidget* window) { return QList<QMenu*>{static_cast<FrmAgentSub*>(window)->Popup()}; }},
};

// The access key of a caption: the letter after a single '&' ("&&" is an
// ampersand), upper-cased; a null character when there is none.
QChar AccessKey(const QString& text) {
    // The loop stops one short of the end, so a trailing '&' gives no key. Example: in "Save &&
    // &Close" the first '&' meets a second '&', both are skipped, and the '&' before C returns
    // 'C'.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    // A null QChar stands for no key. Neither the window's table nor a menu's table reports it as
    // a clash.
    return {};
}

// "&&" becomes one placeholder character before the single ampersands are removed. So "A && &B" is
// measured as "A", placeholder, "B", with one character standing in for the ampersand that is
// shown.
QString Shown(QString text) {
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&');
}

// These ranges are hiragana and katakana, CJK unified ideographs, halfwidth and fullwidth forms,
// and CJK symbols and punctuation. Chinese text in those ranges counts as Japanese too.
bool HasJapanese(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
            (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0x3000 && u <= 0x303F))
            return true;
    }
    return false;
}

// The object name is used, or the class name when there is none, followed by the first 40
// characters of the text property. That part is empty for widgets without one.
QString Describe(const QWidget* w) {
    return QStringLiteral("%1 \"%2\"")
        .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                       : w->objectName(),
             w->property("text").toString().left(40));
}

// Children whose places a widget's own code keeps apart (inside a scroll
// area, a combo box, a spin box) are not looked at as siblings.
bool IsComposite(const QWidget* w) {
    // Buttons, labels, line edits and the menu bar are also included, so their inner children are
    // not checked for overlap or sticking out.
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QMenuBar*>(w);
}

// Faults are collected as text rather than failing at once, so one test message lists every fault
// found on a page.
class WindowChecker {
public:
    WindowChecker(QWidget* window, bool english) : window_(window), english_(english) {}

    QStringList Faults() const { return faults_; }

    void CheckLayout() {
        const QRect frame = window_->frameGeometry();
        // The frame is measured against the fixed 1280x800 work area whatever the real screen is,
        // and then must lie wholly inside the screen's available geometry.
        if (frame.width() > kWorkArea.width() || frame.height() > kWorkArea.height())
            Fault(QStringLiteral("window %1x%2 is larger than the work area")
                      .arg(frame.width())
                      .arg(frame.height()));
        const QRect area = window_->screen()->availableGeometry();
        if (!area.contains(frame))
            Fault(QStringLiteral("window at (%1,%2) %3x%4 is not wholly on the screen")
                      .arg(frame.x())
                      .arg(frame.y())
                      .arg(frame.width())
                      .arg(frame.height()));
        // The walk starts at the window itself, whose direct children are checked against its
        // rect.
        CheckChildren(window_);
    }

    void CheckAccessKeysAndLanguage(const QList<QMenu*>& extraMenus) {
        // Menu bar titles, buttons, labels and group boxes share this one table. The items inside
        // each menu are checked by CheckMenu against a table of that menu's own.
        QHash<QChar, QString> used;
        auto take = [&](QChar key, const QString& who) {
            if (key.isNull()) return;
            if (used.contains(key))
                Fault(QStringLiteral("access key %1 of %2 is also %3's")
                          .arg(key)
                          .arg(who, used.value(key)));
            else
                used.insert(key, who);
        };
        // Only visible menu bar titles enter the window's table. Each title's menu and its
        // submenus are then checked on their own.
        if (auto* main = qobject_cast<QMainWindow*>(window_); main && main->menuBar()) {
            for (QAction* action : main->menuBar()->actions()) {
                if (!action->isVisible()) continue;
                take(AccessKey(action->text()), QStringLiteral("menu ") + action->text());
                Language(action->text(), QStringLiteral("menu"));
                if (action->menu()) CheckMenu(action->menu());
            }
        }
        for (QMenu* menu : extraMenus) CheckMenu(menu);
        Language(window_->windowTitle(), QStringLiteral("window title"));
        for (QWidget* w : window_->findChildren<QWidget*>()) {
            // Hidden controls and child windows are skipped. isVisibleTo(window_) asks whether the
            // control would show along with the window.
            if (!w->isVisibleTo(window_) || w->isWindow()) continue;
            if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                take(AccessKey(button->text()), Describe(w));
                Language(button->text(), Describe(w));
            } else if (auto* label = qobject_cast<QLabel*>(w)) {
                // A rich-text label is checked for language only. Its '&' is not taken as an
                // access key.
                if (label->textFormat() != Qt::RichText)
                    take(AccessKey(label->text()), Describe(w));
                Language(label->text(), Describe(w));
            } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
                take(AccessKey(group->title()), Describe(w));
                Language(group->title(), Describe(w));
            } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
                // The language list names each language in both languages.
                if (combo->objectName() == u"Cbo") continue;
                // Combo box items are checked for language only, since items carry no access keys
                // here.
                for (int i = 0; i < combo->count(); ++i) Language(combo->itemText(i), Describe(w));
            }
        }
    }

private:
    void Fault(const QString& text) { faults_.append(text); }

    // An English window may hold no Japanese characters. A Japanese window may not contain the
    // words "Japanese Only".
    void Language(const QString& text, const QString& who) {
        if (english_ && HasJapanese(text))
            Fault(QStringLiteral("Japanese in English: %1: %2").arg(who, text));
        if (!english_ && text.contains(QStringLiteral("Japanese Only")))
            Fault(QStringLiteral("%1 says it is Japanese only").arg(who));
    }

    void CheckMenu(QMenu* menu) {
        QHash<QChar, QString> used;
        for (QAction* action : menu->actions()) {
            // Separators and hidden items are skipped, so a hidden item's key never clashes.
            if (action->isSeparator() || !action->isVisible()) continue;
            Language(action->text(), QStringLiteral("menu item"));
            const QChar key = AccessKey(action->text());
            // Each menu has its own table, so keys clash only within one menu, and a submenu gets
            // a fresh table through the recursion. The later item replaces the earlier in the
            // table, so a third clash names the second item.
            if (!key.isNull() && used.contains(key))
                Fault(QStringLiteral("menu item %1 shares access key %2 with %3")
                          .arg(action->text(), key, used.value(key)));
            used.insert(key, action->text());
            if (action->menu()) CheckMenu(action->menu());
        }
    }

    // The room a control's text needs.
    static QSize Needed(const QWidget* w) {
        // Other controls use their size hint as it is. Only push buttons get the narrower figure
        // worked out below.
        QSize needed = w->sizeHint();
        if (auto* button = qobject_cast<const QPushButton*>(w)) {
            // A push button's size hint has a floor of its own; what matters
            // is the text with the button's frame and margins.
            const QStyle* style = button->style();
            const int text = button->fontMetrics().horizontalAdvance(Shown(button->text()));
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            const int frame =
                2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                     style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
            // Example: text 60 px, no icon, margin 6 and frame 2 gives 60 + 0 + 2*(6+2) = 76. A
            // hint 80 wide drops to 76, so a 76 px button passes, while a hint below 76 stays as
            // it is.
            needed.setWidth(std::min(needed.width(), text + icon + frame));
        }
        return needed;
    }

    void CheckText(QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Blank labels and labels showing a picture have no text to fit.
            if (label->text().trimmed().isEmpty() || !label->pixmap().isNull()) return;
            if (label->wordWrap()) {
                // A wrapping label is measured by the height it needs at its present width. A
                // label that does not wrap falls through to the size-hint check below.
                const int height = label->heightForWidth(label->width());
                if (height > label->height())
                    Fault(QStringLiteral("%1 needs %2 px of height, has %3")
                              .arg(Describe(w))
                              .arg(height)
                              .arg(label->height()));
                return;
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->title().isEmpty()) return;
            // The title is measured against the whole width of the group box.
            const int title = group->fontMetrics().horizontalAdvance(Shown(group->title()));
            if (title > group->width())
                Fault(QStringLiteral("%1 title needs %2 px, has %3")
                          .arg(Describe(w))
                          .arg(title)
                          .arg(group->width()));
            return;
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            // Every visible title must lie wholly inside the bar's rect. A title pushed out of it
            // counts as a fault.
            for (QAction* action : bar->actions())
                if (action->isVisible() && !bar->rect().contains(bar->actionGeometry(action)))
                    Fault(
                        QStringLiteral("menu %1 does not fit in the menu bar").arg(action->text()));
            return;
        } else if (!qobject_cast<QAbstractButton*>(w)) {
            // Controls other than labels, group boxes, menu bars and buttons have no text check,
            // and a button without text is skipped.
            return;
        } else if (static_cast<QAbstractButton*>(w)->text().isEmpty()) {
            return;
        }
        // Only non-wrapping labels with text and buttons with text get this far.
        const QSize needed = Needed(w);
        if (needed.width() > w->width() || needed.height() > w->height())
            Fault(QStringLiteral("%1 needs %2x%3, has %4x%5")
                      .arg(Describe(w))
                      .arg(needed.width())
                      .arg(needed.height())
                      .arg(w->width())
                      .arg(w->height()));
    }

    void CheckChildren(QWidget* parent) {
        // Only visible direct children are gathered here, so siblings under different parents are
        // never compared.
        QList<QWidget*> shown;
        for (QObject* object : parent->children()) {
            auto* w = qobject_cast<QWidget*>(object);
            if (!w || w->isWindow() || !w->isVisibleTo(window_)) continue;
            shown.append(w);
            CheckText(w);
            // geometry is in the parent's coordinates, so it is compared with the parent's own
            // rect.
            if (!parent->rect().contains(w->geometry()))
                Fault(QStringLiteral("%1 sticks out of %2").arg(Describe(w), Describe(parent)));
            // Composite controls are not descended into, so their inner parts are never checked.
            if (!IsComposite(w)) CheckChildren(w);
        }
        // Each pair of siblings is compared once. QRect::intersects is false for rects that only
        // touch edge to edge, so neighbouring controls do not count as overlapping.
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                if (shown[i]->geometry().intersects(shown[j]->geometry()))
                    Fault(QStringLiteral("%1 overlaps %2")
                              .arg(Describe(shown[i]), Describe(shown[j])));
    }

    QWidget* window_;
    bool english_;
    QStringList faults_;
};

struct Param {
    const WindowCase* window;
    bool english;
};

// gtest calls this to name a parameter in its messages, e.g. "Settings en".
void PrintTo(const Param& param, std::ostream* out) {
    *out << param.window->name << (param.english ? " en" : " ja");
}

class WindowTextsTest : public ::testing::TestWithParam<Param> {
protected:
    // The settings file is pointed into the test's folder before the language is written, so the
    // write never reaches the user's file. 1 means English and 0 Japanese.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        previousIni_ = Settings().INIFilename;
        Settings().INIFilename = folder_.filePath(QStringLiteral("glyphveil.ini"));
        // The launcher takes its language from the settings; the rest from the switch.
        WriteNumber(SettingKey::Language, GetParam().english ? 1 : 0);
        // The switch is saved here so that TearDown can put it back for the next case.
        wasJapanese_ = UseJapanese();
        SetUseJapanese(!GetParam().english);
    }
    void TearDown() override {
        // The fixture's members, fakes_ and folder_, go only after TearDown, so the settings file
        // name changes back before its folder is removed.
        Settings().INIFilename = previousIni_;
        SetUseJapanese(wasJapanese_);
    }

    // The fakes are installed process-wide for the life of the fixture, so a window that uses a
    // platform service talks to them instead of the desktop.
    InstalledFakes fakes_;
    QTemporaryDir folder_;
    QString previousIni_;
    bool wasJapanese_ = false;
};

TEST_P(WindowTextsTest, EveryTextFitsAndEveryAccessKeyIsTheWindowsOwn) {
    const WindowCase& c = *GetParam().window;
    // The window is made after SetUp, so it reads the test's settings file and language.
    std::unique_ptr<QWidget> window = c.open(folder_.path());
    ASSERT_TRUE(window);
    window->show();
    // Events are run once so that showing and layout have taken effect before anything is
    // measured.
    QApplication::processEvents();
    // The extra menus are fetched once, after the window is shown, and are checked again on every
    // page.
    const QList<QMenu*> menus = c.extraMenus ? c.extraMenus(window.get()) : QList<QMenu*>{};
    // A window with pages is looked at page by page.
    QList<QStackedWidget*> stacks = window->findChildren<QStackedWidget*>();
    // Only visible stacks count, and only the first of them is paged through. Any others stay on
    // their current page.
    stacks.removeIf([&](QStackedWidget* s) { return !s->isVisibleTo(window.get()); });
    // A window with no visible stack gets a single pass, counted as page 0.
    const int pages = stacks.isEmpty() ? 1 : stacks.front()->count();
    for (int page = 0; page < pages; ++page) {
        if (!stacks.isEmpty()) {
            stacks.front()->setCurrentIndex(page);
            QApplication::processEvents();
        }
        // A fresh checker for each page keeps one page's faults out of the next page's message.
        WindowChecker checker(window.get(), GetParam().english);
        checker.CheckLayout();
        checker.CheckAccessKeysAndLanguage(menus);
        // The message carries the screen's logical dpi, so a fault can be told apart between the
        // 96 and 144 dpi runs.
        EXPECT_TRUE(checker.Faults().isEmpty())
            << c.name << " page " << page << " at " << window->screen()->logicalDotsPerInchY()
            << " dpi:\n  " << checker.Faults().join(QStringLiteral("\n  ")).toStdString();
    }
    window->close();
}

// The 14 rows each give a Japanese and an English case, 28 in all.
std::vector<Param> AllCases() {
    std::vector<Param> all;
    for (const WindowCase& c : kWindows)
        for (bool english : {false, true}) all.push_back({&c, english});
    return all;
}

INSTANTIATE_TEST_SUITE_P(AllWindows, WindowTextsTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             // Test names come out like "MainWindow_ja". The row names are plain
                             // letters, so the names are valid for gtest.
                             return std::string(info.param.window->name) +
                                    (info.param.english ? "_en" : "_ja");
                         });

}  // namespace
}  // namespace glyphveil::test
