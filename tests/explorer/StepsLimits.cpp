// A table brought to its limit by Copy Table from Other File: MAIN's
// sequence (1,024 lines) or messages (1,024), the source holding about as
// many rows as fit, with rows its columns refuse among them (a DELAY whose
// count is no number, a message number that is no number), so that a limit counted
// over the rows read rather than the rows kept shows: the rows kept fall
// short of it while a row past it is refused. Run as Copy Table from Other
// File of the rows (RunCopyFile).
#include "Explorer.h"
#include "StepKinds.h"

#include "model/CTable.h"

#include <algorithm>
#include <vector>

namespace explorer::steps {

bool GenLimit(Explorer&, Rng& rng, Step& s)
{
    constexpr int most = 1024;
    // As many rows kept as fit, one fewer, or one more; a few refused ones.
    const int kept = most - 1 + rng.Pick(3);
    const int refused = rng.Pick(4);
    std::vector<int> refusedAt;
    for (int i = 0; i < refused; ++i) refusedAt.push_back(rng.Pick(kept + 1));
    std::sort(refusedAt.begin(), refusedAt.end());
    QStringList rows;
    const bool sequence = rng.Chance(60);
    int line = 0;
    size_t next = 0;
    for (int k = 0; k <= kept; ++k) {
        for (; next < refusedAt.size() && refusedAt[next] == k; ++next) {
            ++line;
            rows << (sequence ? QStringLiteral("%1|%2|DELAY|abc").arg(tblSequence).arg(line)
                              : QStringLiteral("%1|zz%2|refused").arg(tblMessage).arg(line));
        }
        if (k == kept) break;
        ++line;
        rows << (sequence ? QStringLiteral("%1|%2|DELAY|1").arg(tblSequence).arg(line)
                          : QStringLiteral("%1|%2|m%2").arg(tblMessage).arg(k));
    }
    s.arg = QStringLiteral("limit");
    s.data = rows;
    s.files.prepend(QStringLiteral("Sources/copy%1.tvf").arg(rng.Pick(4)));
    s.modal.prepend("ok");
    return true;
}

}  // namespace explorer::steps
