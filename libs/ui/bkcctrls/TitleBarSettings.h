#pragma once

#include <QColor>

// The colours of a themed title bar: the buttons' hover orange behind a dark
// grey text. No window of the program places one.
struct TitleBarSettings {
    QColor backColor{255, 152, 102};
    QColor foreColor{50, 50, 50};
};
