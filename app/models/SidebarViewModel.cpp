/*
 * Keeps the sidebar's project, tag and count lists current and runs its rename, colour, delete and
 * move commands. start() registers three observations on the database queue; their results are
 * delivered through mainThreadScheduler and stored with assignIfChanged, so a change signal fires
 * only when a value really differs. Commands hand their writes to BackgroundTasks. Only renames
 * report failure, through lastError; the detached commands leave a failure visible only as data
 * that did not change. The handles in m_observations also act as the started flag.
 */
#include "models/SidebarViewModel.h"

#include "common/AssignIfChanged.h"
#include "common/BackgroundTasks.h"
#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "models/UnicodeText.h"
#include "services/MainThreadScheduler.h"

#include <sqlite3.h>

#include <exception>

namespace quillvane {

namespace {

// The rename alert's message for a failed rename to `name`.
QString renameFailure(const std::exception_ptr& error, const std::string& name)
{
    // Rethrowing the stored exception is how its type is tested. A unique-constraint failure
    // becomes the "already in use" message, other database or standard errors show their own text,
    // and anything else gets the generic message below.
    try {
        std::rethrow_exception(error);
    } catch (const DatabaseError& failure) {
        if (failure.extendedCode() == SQLITE_CONSTRAINT_UNIQUE) {
            return SidebarViewModel::tr("“%1” is already in use.").arg(QString::fromStdString(name));
        }
        return QString::fromUtf8(failure.what());
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
    }
    return SidebarViewModel::tr("The name could not be changed.");
}

} // namespace

SidebarViewModel::SidebarViewModel(AppDatabase database, ProjectRepository projects, TagRepository tags,
    BackgroundTasks& tasks, Clock clock, QObject* parent)
    : QObject(parent)
    , m_database(std::move(database))
    , m_projectRepository(std::move(projects))
    , m_tagRepository(std::move(tags))
    , m_tasks(tasks)
    , m_clock(std::move(clock))
{
}

void SidebarViewModel::start()
{
    // A non-empty m_observations means start already ran; returning here prevents duplicate
    // observations and duplicate signals.
    if (isStarted()) {
        return;
    }
    const auto& queue = m_database.dbQueue();
    // A failed observation ends quietly: its list keeps its last value.
    m_observations.push_back(m_projectRepository.observation().start(
        queue, mainThreadScheduler(this), [this](std::vector<Project> projects) {
            assignIfChanged(m_projects, std::move(projects), this, &SidebarViewModel::projectsChanged);
        }));
    m_observations.push_back(
        m_tagRepository.observation().start(queue, mainThreadScheduler(this), [this](std::vector<Tag> tags) {
            assignIfChanged(m_tags, std::move(tags), this, &SidebarViewModel::tagsChanged);
        }));
    // The clock is captured by value and called on every recomputation, so "Expiring Soon" is
    // measured against the time of each change, not the time start ran.
    const Observation<SidebarCounts> counts(
        [clock = m_clock](Connection& db) { return SidebarCounts::compute(db, clock()); });
    m_observations.push_back(counts.start(queue, mainThreadScheduler(this), [this](SidebarCounts counts) {
        assignIfChanged(m_counts, std::move(counts), this, &SidebarViewModel::countsChanged);
    }));
}

void SidebarViewModel::rename(std::function<void(const std::string& name)> write, const QString& newName)
{
    // Trimming happens before anything is scheduled. A name that trims to nothing writes nothing
    // and leaves lastError alone.
    const std::string name(unicode::trimWhitespace(newName.toStdString()));
    if (name.empty()) {
        return;
    }
    // The completion sets lastError only on failure, so a successful rename does not clear an
    // earlier error; clearError does that.
    m_tasks.run(
        this, [write = std::move(write), name] { write(name); },
        [this, name](Outcome<void> outcome) {
            if (!outcome.succeeded()) {
                setLastError(renameFailure(outcome.error(), name));
            }
        });
}

void SidebarViewModel::renameProject(const std::string& projectId, const QString& newName)
{
    // Only the name changes; sort order and colour stay as they are in the
    // database, whatever this model last saw.
    rename(
        [queue = m_database.dbQueue(), projectId](const std::string& name) {
            // Updates the name alone, by id. An id that matches no row changes nothing and raises
            // no error.
            queue->write(
                [&](Connection& db) { db.execute("UPDATE projects SET name = ? WHERE id = ?", name, projectId); });
        },
        newName);
}

void SidebarViewModel::renameTag(const std::string& tagId, const QString& newName)
{
    // The repository is copied into the closure, so the worker does not reach back into this
    // object for it.
    rename([tags = m_tagRepository, tagId](const std::string& name) { tags.rename(tagId, name); }, newName);
}

void SidebarViewModel::setProjectColor(const std::string& projectId, ProjectColor color)
{
    // The colour is turned into its raw string here and captured by value with the id, so the
    // worker uses nothing owned by this object.
    m_tasks.runDetached([queue = m_database.dbQueue(), projectId, raw = std::string(rawValue(color))] {
        queue->write([&](Connection& db) { db.execute("UPDATE projects SET color = ? WHERE id = ?", raw, projectId); });
    });
}

void SidebarViewModel::deleteProject(const std::string& projectId)
{
    m_tasks.runDetached([projects = m_projectRepository, projectId] { projects.remove(projectId); });
}

void SidebarViewModel::deleteTag(const std::string& tagId)
{
    m_tasks.runDetached([tags = m_tagRepository, tagId] { tags.remove(tagId); });
}

void SidebarViewModel::move(const QStringList& itemIds, const std::string& projectId)
{
    std::vector<std::string> ids;
    ids.reserve(std::size_t(itemIds.size()));
    for (const QString& id : itemIds) {
        ids.push_back(id.toStdString());
    }
    // The clock is read once on the worker, so every moved item gets the same updated_at.
    m_tasks.runDetached([queue = m_database.dbQueue(), clock = m_clock, ids = std::move(ids), projectId] {
        const Timestamp now = clock();
        // All the updates run inside one write call, which the header describes as one
        // transaction: one failing update moves none of the items.
        queue->write([&](Connection& db) {
            for (const std::string& id : ids) {
                db.execute("UPDATE items SET project_id = ?, updated_at = ? WHERE id = ?", projectId, now, id);
            }
        });
    });
}

void SidebarViewModel::clearError()
{
    setLastError(std::nullopt);
}

void SidebarViewModel::setLastError(std::optional<QString> error)
{
    // Goes through assignIfChanged, so clearing an error that is already clear emits no signal.
    assignIfChanged(m_lastError, std::move(error), this, &SidebarViewModel::lastErrorChanged);
}

} // namespace quillvane
