#pragma once

#include "data/AppDatabase.h"
#include "data/ObservationHandle.h"
#include "data/ProjectRepository.h"
#include "data/TagRepository.h"
#include "models/ProjectColor.h"
#include "models/SidebarCounts.h"
#include "models/Timestamp.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillvane {

class BackgroundTasks;

// What the sidebar lists and counts, kept live from the database, and the
// sidebar's project and tag commands. Idle until start(); from then on the
// projects, the tags and the counts follow every committed change, each
// delivered on the main thread. Commands write on a worker, so their
// commit, and the observations it wakes, never hold up the main thread.
class SidebarViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)

public:
    SidebarViewModel(AppDatabase database, ProjectRepository projects, TagRepository tags, BackgroundTasks& tasks,
        Clock clock = systemClock(), QObject* parent = nullptr);

    // In the order the project list is kept: sort order, then name.
    const std::vector<Project>& projects() const { return m_projects; }
    // By name, ASCII case ignored.
    const std::vector<Tag>& tags() const { return m_tags; }
    const SidebarCounts& counts() const { return m_counts; }
    // The message for the sidebar's "Something went wrong" alert.
    const std::optional<QString>& lastError() const { return m_lastError; }
    QString lastErrorText() const { return m_lastError.value_or(QString()); }

    // Starts observing projects, tags and counts; later calls do nothing.
    void start();
    bool isStarted() const { return !m_observations.empty(); }

    // The new name is the text without spaces and tabs around it; when
    // nothing is left, nothing happens. A name another project (or tag)
    // already has sets lastError to "“{name}” is already in use.".
    void renameProject(const std::string& projectId, const QString& newName);
    void renameTag(const std::string& tagId, const QString& newName);
    // These three fail silently: the observations show the database as it is.
    void setProjectColor(const std::string& projectId, ProjectColor color);
    void deleteProject(const std::string& projectId);
    void deleteTag(const std::string& tagId);
    // Puts the items (dropped on a project row) into the project, all in one
    // transaction: one that fails moves none.
    void move(const QStringList& itemIds, const std::string& projectId);
    void clearError();

signals:
    void projectsChanged();
    void tagsChanged();
    void countsChanged();
    void lastErrorChanged();

private:
    void rename(std::function<void(const std::string& name)> write, const QString& newName);
    void setLastError(std::optional<QString> error);

    AppDatabase m_database;
    ProjectRepository m_projectRepository;
    TagRepository m_tagRepository;
    BackgroundTasks& m_tasks;
    Clock m_clock;
    std::vector<Project> m_projects;
    std::vector<Tag> m_tags;
    SidebarCounts m_counts;
    std::optional<QString> m_lastError;
    std::vector<ObservationHandle> m_observations;
};

} // namespace quillvane
