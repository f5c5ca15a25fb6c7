/*
 * Checks the symbol set and the vocabularies built on it. Each symbol must have a unique name, a
 * bundled resource file, and an icon that draws in a requested tint at the device pixel ratio;
 * untinted icons draw in palette colours that follow the selection state. The vocabulary checks
 * cover titles for every kind and sidebar section, and the mapping from stored project colour text
 * to the colour used for drawing. A full QGuiApplication is used because icons are rendered and
 * the application palette is changed.
 */
#include "models/EnvironmentVocabulary.h"
#include "models/KindVocabulary.h"
#include "models/NamedColor.h"
#include "models/ProjectColor.h"
#include "models/SidebarVocabulary.h"
#include "models/SymbolIcons.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QtTest>

using namespace quillvane;

namespace {

// How many pixels of the image are close to `color` and mostly opaque.
int pixelsOf(const QImage& image, const QColor& color)
{
    // A pixel counts when its alpha is above 200 and each channel is within 8 of the target, which
    // tolerates antialiased edges.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 200 && std::abs(pixel.red() - color.red()) < 8
                && std::abs(pixel.green() - color.green()) < 8 && std::abs(pixel.blue() - color.blue()) < 8) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

class SymbolIconsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each symbol has its own name and a bundled picture that draws, in the
    // asked colour, at twice the pixels on a 2x screen.
    void everySymbolDrawsSharpAndTinted()
    {
        QSet<QString> names;
        for (const Symbol symbol : allSymbols()) {
            const QString name = symbolName(symbol);
            // The name doubles as the failure message, so a clash names the symbol.
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.insert(name);
            QVERIFY2(QFile::exists(symbolResource(symbol)), qPrintable(name));

            // 16×16 logical pixels at ratio 2.0 must yield a 32×32 pixmap that keeps the ratio.
            const QPixmap pixmap = symbolIcon(symbol, Qt::red).pixmap(QSize(16, 16), 2.0);
            QCOMPARE(pixmap.size(), QSize(32, 32));
            QCOMPARE(pixmap.devicePixelRatio(), 2.0);
            // At least 12 red pixels shows that the tint was applied, not just that some shape was
            // drawn.
            QVERIFY2(pixelsOf(pixmap.toImage(), Qt::red) >= 12, qPrintable(name));
            // An icon made without a colour must also load.
            QVERIFY2(!symbolIcon(symbol).isNull(), qPrintable(name));
        }
        QCOMPARE(symbolName(Symbol::trayFull), QStringLiteral("tray.full"));
    }

    // Without a tint a symbol follows the palette: text colour, and the
    // highlighted text colour when selected.
    void untintedSymbolsFollowThePalette()
    {
        QPalette palette = QGuiApplication::palette();
        palette.setColor(QPalette::WindowText, QColor(0x11, 0x88, 0x22));
        palette.setColor(QPalette::HighlightedText, QColor(0xee, 0x22, 0x99));
        // Changes the application-wide palette, which lasts for the rest of this test run.
        QGuiApplication::setPalette(palette);
        const QIcon icon = symbolIcon(Symbol::circleFill); // no theme name: always ours
        QVERIFY(pixelsOf(icon.pixmap(QSize(16, 16), 1.0).toImage(), QColor(0x11, 0x88, 0x22)) > 50);
        // The Selected mode switches the drawing colour to the highlighted text colour.
        QVERIFY(pixelsOf(icon.pixmap(QSize(16, 16), 1.0, QIcon::Selected).toImage(), QColor(0xee, 0x22, 0x99)) > 50);
    }

    void vocabularyNamesEveryCase()
    {
        // Every kind needs both a plural and a singular title.
        for (const SecretKind kind : allSecretKinds) {
            QVERIFY(!kindTitle(kind).isEmpty());
            QVERIFY(!kindSingularTitle(kind).isEmpty());
        }
        QCOMPARE(kindTitle(SecretKind::envSet), QStringLiteral(".env Sets"));
        QCOMPARE(kindSingularTitle(SecretKind::recoveryCodes), QStringLiteral("Recovery Codes"));
        QCOMPARE(kindSymbol(SecretKind::login), Symbol::personBadgeKey);
        for (const SidebarSection section : allSidebarSections) {
            QVERIFY(!sectionTitle(section).isEmpty());
        }
        QCOMPARE(sectionTitle(SidebarSection::expiring), QStringLiteral("Expiring Soon"));
        QCOMPARE(sectionSymbol(SidebarSection::expiring), Symbol::exclamationmarkTriangle);
        QCOMPARE(environmentTitle(DeploymentEnvironment::prod), QStringLiteral("Production"));
        // Compares against the same color() lookup that is used for named colours.
        QCOMPARE(environmentColor(DeploymentEnvironment::staging), color(NamedColor::orange));
    }

    void projectColors_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("drawn"); // NamedColor
        // A missing column, gray, and any text that matches no project colour all draw as
        // secondary.
        QTest::newRow("no colour") << QString() << int(NamedColor::secondary);
        QTest::newRow("gray") << "gray" << int(NamedColor::secondary);
        QTest::newRow("purple") << "purple" << int(NamedColor::purple);
        QTest::newRow("unknown") << "teal" << int(NamedColor::secondary);
        // The match is case-sensitive, so Red counts as unknown.
        QTest::newRow("other case") << "Red" << int(NamedColor::secondary);
    }
    void projectColors()
    {
        QFETCH(QString, stored);
        QFETCH(int, drawn);
        const std::optional<std::string> column =
            stored.isNull() ? std::nullopt : std::optional<std::string>(stored.toStdString());
        QCOMPARE(projectNamedColor(column), NamedColor(drawn));
        for (const ProjectColor projectColor : allProjectColors) {
            // Every project colour round-trips through its raw text.
            QCOMPARE(projectColorFromRaw(rawValue(projectColor)), std::optional<ProjectColor>(projectColor));
        }
        QCOMPARE(projectColorTitle(ProjectColor::gray), QStringLiteral("Gray"));
    }
};

QTEST_MAIN(SymbolIconsTest)
#include "SymbolIconsTest.moc"
