// The small rules shared by the reader's checks and the listing of an image.
#pragma once

#include "platform/compiler/AnalyzerImage.h"

namespace analyzerimage {

inline bool isPoint(qint32 tp)
{
    return tp >= 0 && tp < kTestPoints;
}

inline bool within(qint32 index, size_t size)
{
    return index >= 0 && size_t(index) < size;
}

inline bool withinOrNone(qint32 index, size_t size)
{
    return index == -1 || within(index, size);
}

inline QString quoted(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

}  // namespace analyzerimage
