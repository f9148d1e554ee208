// A font a test sets for the whole application while it runs, for what it
// measures against a fixed screen size (eleven windows tiled on 1024x768
// with their buttons whole): the fonts machines happen to have differ in
// width. Liberation Sans comes with scripts/install-deps on every machine.
#pragma once

#include <QApplication>
#include <QFont>
#include <QFontInfo>

namespace testsupport {

class PinnedFont {
public:
    PinnedFont() : before_(QApplication::font())
    {
        QFont font(Family());
        font.setPointSize(9);
        QApplication::setFont(font);
    }
    ~PinnedFont() { QApplication::setFont(before_); }
    PinnedFont(const PinnedFont&) = delete;
    PinnedFont& operator=(const PinnedFont&) = delete;

    static QString Family() { return QStringLiteral("Liberation Sans"); }
    // Whether the font set is the one asked for (not a stand-in of fontconfig's).
    static bool Pinned() { return QFontInfo(QApplication::font()).family() == Family(); }

private:
    QFont before_;
};

}  // namespace testsupport
