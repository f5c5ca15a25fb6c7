/*
 * Turns the launch-at-login setting into an XDG autostart entry in the autostart directory. enable
 * writes a desktop entry whose Exec value is the executable path, quoted as an Exec argument and
 * then escaped as a string value. isEnabled reads the file back through readEntry and undoes both
 * steps with programOf. It accepts the entry only when Exec names this executable and Hidden is
 * not "true". disable removes the file only when isEnabled accepts it. Failures to create the
 * folder, write or remove throw Error with a translated message.
 */
#include "services/LoginItemManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <optional>

namespace quillvane {

namespace {

const QString entryFileName = QStringLiteral("quillvane.desktop");

// One argument of an Exec line, quoted as the Desktop Entry Specification
// asks: inside double quotes, '"', '`', '$' and '\' take a backslash, and
// '%' (a field code otherwise) is doubled.
QString quotedArgument(const QString& argument)
{
    // For example, /opt/a$b becomes "/opt/a\$b" and /opt/100% becomes "/opt/100%%".
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            quoted += u'\\';
        } else if (c == u'%') {
            quoted += u'%';
        }
        quoted += c;
    }
    return quoted + u'"';
}

// A value as the file's string type stores it: backslashes and control
// characters escaped.
QString escapedValue(const QString& value)
{
    // Applied after quotedArgument, so a backslash added by quoting is doubled again: a $ in the
    // path appears as \\$ in the file.
    QString escaped;
    for (QChar c : value) {
        if (c == u'\\') {
            escaped += QStringLiteral("\\\\");
        } else if (c == u'\n') {
            escaped += QStringLiteral("\\n");
        } else if (c == u'\t') {
            escaped += QStringLiteral("\\t");
        } else if (c == u'\r') {
            escaped += QStringLiteral("\\r");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

QString unescapedValue(const QString& value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A lone backslash at the very end is kept as it is.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const QChar next = value[++i];
        if (next == u's') {
            text += u' ';
        } else if (next == u'n') {
            text += u'\n';
        } else if (next == u't') {
            text += u'\t';
        } else if (next == u'r') {
            text += u'\r';
        } else {
            // Any other escaped character is kept without its backslash, so a doubled backslash
            // gives one.
            text += next;
        }
    }
    return text;
}

// The program an Exec line starts: its first argument, unquoted.
QString programOf(const QString& exec)
{
    QString program;
    // Unescaping first undoes escapedValue, leaving only the Exec quoting for the loop below.
    const QString line = unescapedValue(exec).trimmed();
    if (line.startsWith(u'"')) {
        for (qsizetype i = 1; i < line.size(); ++i) {
            if (line[i] == u'"') {
                // Stops at the first unescaped closing quote and ignores the arguments after it.
                break;
            }
            if (line[i] == u'\\' && i + 1 < line.size()) {
                // Skips the backslash and keeps the character it protects, undoing quotedArgument.
                ++i;
            }
            program += line[i];
        }
    } else {
        // An unquoted Exec ends at the first space, so an unquoted path containing spaces never
        // matches the executable.
        program = line.section(u' ', 0, 0);
    }
    // Undoes the doubled % from quotedArgument: /opt/100% is written as "/opt/100%%" and reads
    // back as /opt/100%.
    return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

struct EntryKeys
{
    std::optional<QString> exec;
    std::optional<QString> hidden;
};

// The keys of the [Desktop Entry] group that decide whether it is on.
std::optional<EntryKeys> readEntry(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    EntryKeys keys;
    bool inMainGroup = false;
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line)) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[')) {
            // Any later group header, such as a desktop action group, ends the main group, so keys
            // in it are ignored.
            inMainGroup = trimmed == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = trimmed.indexOf(u'=');
        // Comment lines and lines without '=' are skipped; a repeated key overwrites its earlier
        // value.
        if (!inMainGroup || trimmed.startsWith(u'#') || equals < 0) {
            continue;
        }
        const QString key = trimmed.left(equals).trimmed();
        const QString value = trimmed.mid(equals + 1).trimmed();
        if (key == QStringLiteral("Exec")) {
            keys.exec = value;
        } else if (key == QStringLiteral("Hidden")) {
            keys.hidden = value;
        }
    }
    return keys;
}

} // namespace

LoginItemManager::LoginItemManager(QString autostartDirectory, QString executablePath)
    : m_autostartDirectory(std::move(autostartDirectory))
    , m_executablePath(std::move(executablePath))
{
}

LoginItemManager LoginItemManager::forThisApplication()
{
    return {defaultAutostartDirectory(), QCoreApplication::applicationFilePath()};
}

QString LoginItemManager::defaultAutostartDirectory()
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME is ignored, as the base directory convention asks, and
    // ~/.config is used instead.
    const QString base =
        QDir::isAbsolutePath(configHome) ? configHome : QDir::homePath() + QStringLiteral("/.config");
    return QDir(base).filePath(QStringLiteral("autostart"));
}

QString LoginItemManager::entryText(const QString& executablePath)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Quillvane\n"
                          "Comment=Keep API keys, logins, SSH keys and recovery codes safe\n"
                          "Exec=%1\n"
                          "Icon=quillvane\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(escapedValue(quotedArgument(executablePath)));
}

QString LoginItemManager::entryPath() const
{
    return QDir(m_autostartDirectory).filePath(entryFileName);
}

bool LoginItemManager::isEnabled() const
{
    const auto keys = readEntry(entryPath());
    // Hidden counts only when its value is exactly "true"; a missing Hidden key means not hidden.
    return keys && keys->exec && programOf(*keys->exec) == m_executablePath
        && keys->hidden.value_or(QString()) != QStringLiteral("true");
}

bool LoginItemManager::enable()
{
    // An entry that already names this executable is left untouched.
    if (isEnabled()) {
        return false;
    }
    if (!QDir().mkpath(m_autostartDirectory)) {
        throw Error(tr("Can't create the folder %1.").arg(m_autostartDirectory));
    }
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any earlier entry whole.
    QSaveFile file(entryPath());
    const QByteArray text = entryText(m_executablePath).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        throw Error(tr("Can't write %1: %2").arg(entryPath(), file.errorString()));
    }
    return false;
}

void LoginItemManager::disable()
{
    // Only an entry this check accepts is removed: one naming another executable, or one marked
    // Hidden, stays.
    if (!isEnabled()) {
        return;
    }
    QFile file(entryPath());
    if (!file.remove()) {
        throw Error(tr("Can't remove %1: %2").arg(entryPath(), file.errorString()));
    }
}

} // namespace quillvane
