#pragma once

#include <QGroupBox>
#include <QScrollArea>

class QDialog;
class QFormLayout;
class QLabel;
class QVBoxLayout;

namespace quillvane {

// The tone of an explanatory text: secondary for notes, red for errors,
// orange for warnings.
enum class CalloutTone { secondary, red, orange };

// A word-wrapped text in callout size; secondary follows the palette (and
// so the theme), red and orange are the fixed warning hues.
QLabel* makeCallout(CalloutTone tone, QWidget* parent);
void setCalloutTone(QLabel* callout, CalloutTone tone);

// Sets `sheet` up as a sheet over its window (window-modal, `width`
// wide) and gives the column its rows go in, its heading first.
QVBoxLayout* layOutSheet(QDialog* sheet, int width, QLabel* heading);
// The heading of a sheet: larger, bold, word-wrapped.
QLabel* makeSheetTitle(QWidget* parent);

// One group of a settings section: a box with its header text, laid out as
// a form (a label on the left, its control on the right) with rows that
// span both columns for toggles and explanations.
class SettingsGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit SettingsGroup(QWidget* parent = nullptr);

    // A control with its label; returns the label, whose text the caller
    // sets (and sets again on a language change).
    QLabel* addRow(QWidget* field);
    // A row across both columns.
    void addWide(QWidget* widget);
    QLabel* addCallout(CalloutTone tone);

    QFormLayout* form() const { return m_form; }

private:
    QFormLayout* m_form = nullptr;
};

// A settings section's page: its groups one under another in a scroll
// area, so a long section or a narrow window never clips a control.
class SettingsPage : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int maximumContentWidth = 720;

    explicit SettingsPage(QWidget* parent = nullptr);

    SettingsGroup* addGroup();
    // A widget of its own between the groups (the backup status, a
    // progress row).
    void addWidget(QWidget* widget);

    QWidget* content() const { return m_content; }

private:
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
};

} // namespace quillvane
