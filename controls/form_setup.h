// SPDX-License-Identifier: MIT
#pragma once
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

#include "frame/setting_keys.h"

class QAction;
class QComboBox;
class QCheckBox;
class QListWidget;
class QObject;
class QWidget;

// What every window does when it opens: name its controls, caption them
// from the string table, give them the interface font, size them from the
// twips their layout gives, and bind them to their settings.
namespace glyphveil {

class cIniControl;

// ---- Names ----------------------------------------------------------------

// A control-array element's name: ArrayName("Cmd", 0) is "Cmd(0)".
QString ArrayName(const QString& base, int index);

// Gives widget its design name (its objectName) and returns it, so a form
// can write: auto* ok = Named(new QPushButton(this), "Cmd(0)");
template <typename W>
W* Named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// ---- Sizes ----------------------------------------------------------------

// Layout sizes given in twips, in pixels: 15 twips per pixel at 96 dpi,
// scaled with the logical dpi of widget's screen (the primary screen when
// widget is null or not yet on one).
int TwipsToPixels(int twips, const QWidget* widget = nullptr);
QSize TwipsSize(int width, int height, const QWidget* widget = nullptr);
QRect TwipsRect(int left, int top, int width, int height, const QWidget* widget = nullptr);

// ---- Captions -------------------------------------------------------------

struct Caption {
    QString objectName;  // the form's own name captions the window
    int text;            // text number for LoadText
};

// Sets target's visible text: the title of a window, group box or menu, the
// text of a label, button or action. Other objects are left alone.
void SetCaption(QObject* target, const QString& text);
// Captions the form and its named children from the string table. False
// when a name is not on the form (the others are captioned all the same).
bool SetCaptions(QWidget* form, std::initializer_list<Caption> captions);
// Replaces the items of list with the texts firstText..lastText in order.
void FillList(QComboBox* list, int firstText, int lastText);
// Fills an output-type list in the order of kListedOutputTypes: the texts
// firstText to firstText + 4 for the types 0 to 4, then text 823 (reveal on
// gesture, type 6).
void FillOutputTypeList(QComboBox* list, int firstText);
// The output type the list's selection stands for (-1 for none).
int SelectedOutputType(const QComboBox* list);

// ---- Font -----------------------------------------------------------------

// Gives the form and each of its text-bearing controls (labels, buttons,
// check and option boxes, text boxes, lists, frames) the font family; sizes
// and styles stay as laid out. An empty family changes nothing.
void ApplyInterfaceFont(QWidget* form, const QString& family);
// The same with GetSystemFontName().
void ApplyInterfaceFont(QWidget* form);

// ---- Settings -------------------------------------------------------------

// Controls bound to settings keys, read when the window opens and written
// when it closes, each in the order bound. Check boxes are stored as "0" or
// "1", list indexes as digits, check marks of menu items as "True"/"False".
// Load() applies a value the way a click would (setChecked, setCurrentIndex),
// so the controls' own reactions run; a stored value that doesn't fit the
// control (not a number, no such index) gives the binding's default.
class SettingsBinding {
public:
    explicit SettingsBinding(const cIniControl& settings);
    SettingsBinding();  // the process-wide Settings()

    void BindCheck(QCheckBox* box, const QString& section, const QString& key, int defaultState);
    void BindIndex(QComboBox* list, const QString& section, const QString& key, int defaultIndex);
    void BindIndex(QListWidget* list, const QString& section, const QString& key, int defaultIndex);
    void BindCheckMark(QAction* item, const QString& section, const QString& key, bool defaultOn);

    // The same through the settings table: the key's section and name, and
    // the reader's default.
    void BindCheck(QCheckBox* box, SettingKey key, SettingReader reader);
    void BindIndex(QComboBox* list, SettingKey key, SettingReader reader);
    void BindIndex(QListWidget* list, SettingKey key, SettingReader reader);
    void BindCheckMark(QAction* item, SettingKey key, SettingReader reader);
    // An output-type list (FillOutputTypeList): the setting holds the output
    // type, the list shows its place in kListedOutputTypes; a stored type no
    // list shows gives the reader's default.
    void BindOutputType(QComboBox* list, SettingKey key, SettingReader reader);

    void Load() const;
    // Writes every binding whose control still exists; false when a write failed.
    bool Save() const;

private:
    struct Binding {
        std::function<void(const cIniControl&)> load;
        std::function<bool(const cIniControl&)> save;
    };
    template <typename List>
    void BindListIndex(List* list, const QString& section, const QString& key, int defaultIndex,
                       int (List::*current)() const, void (List::*select)(int));

    const cIniControl& settings_;
    std::vector<Binding> bindings_;
};

}  // namespace glyphveil
