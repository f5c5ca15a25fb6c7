/*
 * Plays the notification desktop: queryAuthorization() and notify() build their replies and pass
 * them to later(), which either queues them on the event loop or holds them until
 * releaseReplies(). A QPointer to its context guards each reply, so a reply whose context has been
 * destroyed is dropped. A post is recorded in posted only when postSucceeds is true at the time
 * the reply runs.
 */
#pragma once

#include "platform/DesktopNotifications.h"

#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

namespace quillvane::testing {

// A notification desktop the test plays: what it answers, what was posted,
// which notification the user clicks. Replies come later, from the event
// loop, as from a real server; held ones wait for releaseReplies().
class FakeDesktopNotifications final : public DesktopNotifications
{
public:
    struct Posted
    {
        QString title;
        QString body;
        QString itemId;
    };

    Authorization authorization = Authorization::authorized;
    bool postSucceeds = true;
    bool holdReplies = false;
    std::vector<Posted> posted;

    void queryAuthorization(QObject* context, AuthorizationReply reply) override
    {
        // authorization is read when the reply runs, not when asked, so a test can change it in
        // between.
        later(context, [this, reply = std::move(reply)] { reply(authorization); });
    }

    void notify(const QString& title, const QString& body, const QString& itemId, QObject* context,
                PostReply reply) override
    {
        // postSucceeds is read when the reply runs, so a held reply uses the value it has at
        // release.
        later(context, [this, title, body, itemId, reply = std::move(reply)] {
            if (postSucceeds) {
                posted.push_back({title, body, itemId});
            }
            reply(postSucceeds);
        });
    }

    std::size_t heldReplies() const { return m_held.size(); }
    void releaseReplies()
    {
        // Moving the list out first means a reply that posts again while holdReplies is set adds
        // to a fresh m_held, not to the vector being iterated.
        auto held = std::move(m_held);
        m_held.clear();
        for (auto& reply : held) {
            reply();
        }
    }

    void click(const QString& itemId) { emit activated(itemId); }

private:
    void later(QObject* context, std::function<void()> reply)
    {
        auto guarded = [guard = QPointer<QObject>(context), reply = std::move(reply)] {
            if (guard) {
                reply();
            }
        };
        if (holdReplies) {
            m_held.push_back(std::move(guarded));
        } else {
            // Zero delay with this as receiver: the reply runs from the event loop after the
            // current call returns, and not at all if this fake is destroyed first.
            QTimer::singleShot(0, this, std::move(guarded));
        }
    }

    std::vector<std::function<void()>> m_held;
};

} // namespace quillvane::testing
