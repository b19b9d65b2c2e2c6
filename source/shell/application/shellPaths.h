#pragma once

#include <QString>

namespace bk::shell {

// A folder path ending in its separator; an empty one stays empty.
inline QString withSeparator(QString path)
{
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

} // namespace bk::shell
