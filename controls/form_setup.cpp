// SPDX-License-Identifier: MIT
#include "controls/form_setup.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

#include "frame/ini_control.h"
#include "frame/output_types.h"
#include "frame/localised_text.h"
#include "desktop/system_font.h"

namespace glyphveil {
namespace {

// One twip is 1/1440 inch, so a pixel count is twips times the logical dpi divided by this.
constexpr double kTwipsPerInch = 1440.0;  // 15 twips per pixel at 96 dpi

// Tries the widget's screen, then the primary screen, then 96 dpi. The qobject_cast keeps
// primaryScreen from being asked when the process runs only a non-GUI core application.
double LogicalDpi(const QWidget* widget) {
    const QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        screen = QGuiApplication::primaryScreen();
    // A screen that reports zero or a negative dpi is treated like no screen and gives 96.
    const double dpi = screen ? screen->logicalDotsPerInchY() : 0.0;
    return dpi > 0 ? dpi : 96.0;
}

// The kinds whose family ApplyInterfaceFont sets. Check and option boxes come in as
// QAbstractButton, and lists as QAbstractItemView.
bool IsTextBearing(const QWidget* widget) {
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QGroupBox*>(widget);
}

// Works on a copy of the widget's current font and changes only the family, so point size, weight
// and style stay as they were.
void SetFamily(QWidget* widget, const QString& family) {
    QFont font = widget->font();
    font.setFamily(family);
    widget->setFont(font);
}

// A stored whole number, or fallback when it is missing, not a number, or
// not accepted.
int ReadChecked(const cIniControl& settings, const QString& section, const QString& key,
                int fallback, const std::function<bool(int)>& accepted) {
    // The fallback is returned without passing through accepted, so a caller that needs a valid
    // result must still check it.
    const int value = settings.ReadInt(section, key, fallback);
    return accepted(value) ? value : fallback;
}

}  // namespace

QString ArrayName(const QString& base, int index) {
    return base + u'(' + QString::number(index) + u')';
}

// For example, 1440 twips at 96 dpi give 96 pixels; 150 twips at 120 dpi give 150 × 120 / 1440 =
// 12.5, which qRound makes 13.
int TwipsToPixels(int twips, const QWidget* widget) {
    return qRound(twips * LogicalDpi(widget) / kTwipsPerInch);
}

QSize TwipsSize(int width, int height, const QWidget* widget) {
    return {TwipsToPixels(width, widget), TwipsToPixels(height, widget)};
}

// Position and size are rounded separately. At 96 dpi, left 7 and width 7 twips both round to 0
// pixels, although 14 twips together would round to 1.
QRect TwipsRect(int left, int top, int width, int height, const QWidget* widget) {
    return {QPoint(TwipsToPixels(left, widget), TwipsToPixels(top, widget)),
            TwipsSize(width, height, widget)};
}

// The casts run in this order, so a menu or group box that is itself a window gets setTitle rather
// than setWindowTitle.
void SetCaption(QObject* target, const QString& text) {
    if (auto* frame = qobject_cast<QGroupBox*>(target)) {
        frame->setTitle(text);
    } else if (auto* label = qobject_cast<QLabel*>(target)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        button->setText(text);
    } else if (auto* menu = qobject_cast<QMenu*>(target)) {
        menu->setTitle(text);
    } else if (auto* action = qobject_cast<QAction*>(target)) {
        action->setText(text);
    } else if (auto* widget = qobject_cast<QWidget*>(target); widget && widget->isWindow()) {
        widget->setWindowTitle(text);
    }
}

bool SetCaptions(QWidget* form, std::initializer_list<Caption> captions) {
    bool allFound = true;
    for (const Caption& caption : captions) {
        // The form is matched by its own name before any child is searched, so a child sharing the
        // form's name is never captioned. findChild searches all descendants and takes the first
        // match.
        QObject* target = caption.objectName == form->objectName()
                              ? form
                              : form->findChild<QObject*>(caption.objectName);
        // A missing name only makes the result false; the loop still captions the remaining
        // entries.
        if (!target) {
            allFound = false;
            continue;
        }
        SetCaption(target, LoadText(caption.text));
    }
    return allFound;
}

// The range is inclusive: 10 to 12 adds three items, and a lastText below firstText leaves the
// list empty.
void FillList(QComboBox* list, int firstText, int lastText) {
    list->clear();
    for (int n = firstText; n <= lastText; ++n) list->addItem(LoadText(n));
}

void FillOutputTypeList(QComboBox* list, int firstText) {
    list->clear();
    // Each listed type takes text firstText + type, except the last listed type, which takes the
    // fixed text number. With firstText 500, type 3 shows text 503.
    for (const int type : kListedOutputTypes)
        list->addItem(LoadText(type == kListedOutputTypes.back() ? 823 : firstText + type));
}

int SelectedOutputType(const QComboBox* list) {
    return OutputTypeOfListIndex(list->currentIndex());
}

void ApplyInterfaceFont(QWidget* form, const QString& family) {
    if (family.isEmpty()) return;
    SetFamily(form, family);
    // findChildren walks all descendants, not only direct ones. Each text-bearing child is set on
    // its own because a widget whose font was set directly no longer follows its parent's font.
    for (QWidget* child : form->findChildren<QWidget*>())
        if (IsTextBearing(child)) SetFamily(child, family);
}

void ApplyInterfaceFont(QWidget* form) { ApplyInterfaceFont(form, GetSystemFontName()); }

// Only a reference is kept, so the cIniControl must outlive this binding and every Load or Save
// made through it.
SettingsBinding::SettingsBinding(const cIniControl& settings) : settings_(settings) {}

SettingsBinding::SettingsBinding() : SettingsBinding(Settings()) {}

void SettingsBinding::BindCheck(QCheckBox* box, const QString& section, const QString& key,
                                int defaultState) {
    // The lambdas copy section and key and hold a QPointer. A box destroyed before Load or Save is
    // skipped, and Save counts it as written.
    const QPointer<QCheckBox> control(box);
    bindings_.push_back({
        [=](const cIniControl& settings) {
            if (!control) return;
            // Only 0 and 1 are accepted: a stored 2 or a non-number yields defaultState, and any
            // default other than 1 leaves the box unchecked.
            const int state = ReadChecked(settings, section, key, defaultState,
                                          [](int v) { return v == 0 || v == 1; });
            control->setChecked(state == 1);
        },
        [=](const cIniControl& settings) {
            return !control || settings.WriteInt(section, key, control->isChecked() ? 1 : 0);
        },
    });
}

// Both kinds of list keep their selection as an index with a count; only the
// names of the accessors differ.
template <typename List>
void SettingsBinding::BindListIndex(List* list, const QString& section, const QString& key,
                                    int defaultIndex, int (List::*current)() const,
                                    void (List::*select)(int)) {
    const QPointer<List> control(list);
    bindings_.push_back({
        [=](const cIniControl& settings) {
            if (!control) return;
            // The range comes from the item count at Load time, so the list must be filled before
            // Load runs.
            const int count = control->count();
            // ReadChecked does not range-check the default, so the index is checked again before
            // selecting. With count 3, a stored 5 gives defaultIndex, and a defaultIndex of 7 then
            // selects -1, meaning no item.
            const int index = ReadChecked(settings, section, key, defaultIndex,
                                          [count](int v) { return v >= 0 && v < count; });
            (control->*select)(index >= 0 && index < count ? index : -1);
        },
        [=](const cIniControl& settings) {
            // Writes the current position as it is, including -1 when nothing is selected.
            return !control || settings.WriteInt(section, key, (control->*current)());
        },
    });
}

void SettingsBinding::BindIndex(QComboBox* list, const QString& section, const QString& key,
                                int defaultIndex) {
    BindListIndex(list, section, key, defaultIndex, &QComboBox::currentIndex,
                  &QComboBox::setCurrentIndex);
}

void SettingsBinding::BindIndex(QListWidget* list, const QString& section, const QString& key,
                                int defaultIndex) {
    BindListIndex(list, section, key, defaultIndex, &QListWidget::currentRow,
                  &QListWidget::setCurrentRow);
}

void SettingsBinding::BindCheckMark(QAction* item, const QString& section, const QString& key,
                                    bool defaultOn) {
    const QPointer<QAction> control(item);
    bindings_.push_back({
        [=](const cIniControl& settings) {
            if (!control) return;
            // QAction ignores setChecked unless it is checkable, so it is made checkable before
            // the stored state is applied.
            control->setCheckable(true);
            control->setChecked(settings.ReadBool(section, key, defaultOn));
        },
        [=](const cIniControl& settings) {
            return !control || settings.WriteBool(section, key, control->isChecked());
        },
    });
}

void SettingsBinding::BindCheck(QCheckBox* box, SettingKey key, SettingReader reader) {
    // Section, name and default come from the settings table; the default is looked up through
    // reader when binding, not at Load.
    BindCheck(box, SectionOf(key), NameOf(key), DefaultNumber(key, reader));
}

void SettingsBinding::BindIndex(QComboBox* list, SettingKey key, SettingReader reader) {
    BindIndex(list, SectionOf(key), NameOf(key), DefaultNumber(key, reader));
}

void SettingsBinding::BindOutputType(QComboBox* list, SettingKey key, SettingReader reader) {
    const QPointer<QComboBox> control(list);
    const QString section = SectionOf(key);
    const QString name = NameOf(key);
    const int defaultIndex = ListIndexOfOutputType(DefaultNumber(key, reader));
    bindings_.push_back({
        [=](const cIniControl& settings) {
            if (!control) return;
            // A stored type is accepted only if some list position shows it; otherwise the
            // default, converted from type to position and back, is used.
            const int type =
                ReadChecked(settings, section, name, OutputTypeOfListIndex(defaultIndex),
                            [](int v) { return ListIndexOfOutputType(v) >= 0; });
            // The position is also checked against the list's actual item count, so a list holding
            // fewer entries than kListedOutputTypes gets no selection.
            control->setCurrentIndex(
                ListIndexOfOutputType(type) < control->count() ? ListIndexOfOutputType(type) : -1);
        },
        [=](const cIniControl& settings) {
            // Stores the type that the selected position stands for, not the position itself.
            return !control || settings.WriteInt(section, name, SelectedOutputType(control));
        },
    });
}

void SettingsBinding::BindIndex(QListWidget* list, SettingKey key, SettingReader reader) {
    BindIndex(list, SectionOf(key), NameOf(key), DefaultNumber(key, reader));
}

void SettingsBinding::BindCheckMark(QAction* item, SettingKey key, SettingReader reader) {
    // Any non-zero default number turns the check mark on.
    BindCheckMark(item, SectionOf(key), NameOf(key), DefaultNumber(key, reader) != 0);
}

void SettingsBinding::Load() const {
    // Each load triggers the control's own change reactions in binding order, so a later binding
    // can overwrite what an earlier reaction set.
    for (const Binding& binding : bindings_) binding.load(settings_);
}

bool SettingsBinding::Save() const {
    bool allWritten = true;
    // save is evaluated before the && so that every binding still writes after an earlier failure;
    // one failure makes the whole result false.
    for (const Binding& binding : bindings_) allWritten = binding.save(settings_) && allWritten;
    return allWritten;
}

}  // namespace glyphveil
