#pragma once

#include "models/DesktopFacilitiesModel.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace quillvane {

class SymbolLabel;

// The list of the "This desktop" group: one line per facility with a mark
// (available, missing, not known yet), its name and state, and under a
// missing one what the user goes without.
class DesktopFacilitiesView : public QWidget
{
    Q_OBJECT

public:
    explicit DesktopFacilitiesView(DesktopFacilitiesModel& model, QWidget* parent = nullptr);

    // The texts shown for a facility: its state, and the consequence line
    // (empty and hidden unless missing).
    QString statusText(DesktopFacilitiesModel::Facility facility) const;
    QString consequenceText(DesktopFacilitiesModel::Facility facility) const;
    bool consequenceShown(DesktopFacilitiesModel::Facility facility) const;

private:
    struct Line
    {
        SymbolLabel* mark = nullptr;
        QLabel* title = nullptr;
        QLabel* status = nullptr;
        QLabel* consequence = nullptr;
    };

    void refresh();

    DesktopFacilitiesModel& m_model;
    std::vector<Line> m_lines; // in the order of the model's rows
};

} // namespace quillvane
