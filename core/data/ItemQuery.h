#pragma once

#include "models/SecretKind.h"

#include <cstdint>
#include <string>

namespace quillvane {

// Which items an item list shows, narrowed by free text, in which order.
struct ItemQuery
{
    // Which items: all but `trash` leave out items in the Trash.
    class Scope
    {
    public:
        enum class Case { all, favorites, recent, trash, expiring, kind, project, tag };

        static Scope all() { return Scope(Case::all); }
        static Scope favorites() { return Scope(Case::favorites); }
        // Used at least once.
        static Scope recent() { return Scope(Case::recent); }
        static Scope trash() { return Scope(Case::trash); }
        // Expiring on or before now + withinDays whole days, expired ones included.
        static Scope expiring(std::int64_t withinDays)
        {
            Scope scope(Case::expiring);
            scope.m_withinDays = withinDays;
            return scope;
        }
        static Scope kind(SecretKind kind)
        {
            Scope scope(Case::kind);
            scope.m_kind = kind;
            return scope;
        }
        static Scope project(std::string projectId)
        {
            Scope scope(Case::project);
            scope.m_identifier = std::move(projectId);
            return scope;
        }
        static Scope tag(std::string tagId)
        {
            Scope scope(Case::tag);
            scope.m_identifier = std::move(tagId);
            return scope;
        }

        Case type() const noexcept { return m_case; }
        std::int64_t withinDays() const noexcept { return m_withinDays; }       // expiring
        SecretKind secretKind() const noexcept { return m_kind; }               // kind
        const std::string& identifier() const noexcept { return m_identifier; } // project or tag id

        bool operator==(const Scope&) const = default;

    private:
        explicit Scope(Case scopeCase)
            : m_case(scopeCase)
        {
        }

        Case m_case;
        std::int64_t m_withinDays = 0;
        SecretKind m_kind = SecretKind::apiKey;
        std::string m_identifier;
    };

    enum class Sort { title, lastUsed, created, expires };

    Scope scope = Scope::all();
    std::string search; // empty: no filter
    Sort sort = Sort::title;

    bool operator==(const ItemQuery&) const = default;
};

} // namespace quillvane
