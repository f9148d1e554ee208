#include "platform/lastingtext.h"

#include <QHash>

#include <memory>
#include <mutex>
#include <vector>

namespace lastingtext {

namespace {

// The characters of every text taken, in blocks that never move or go.
class Pool {
public:
    QString Of(const QString& text)
    {
        std::lock_guard lock(mutex_);
        if (const auto found = texts_.constFind(QStringView(text)); found != texts_.constEnd()) return *found;
        if (kept_ + text.size() > kMaxCharacters) return text;
        QChar* at = room(text.size());
        std::copy(text.constBegin(), text.constEnd(), at);
        kept_ += text.size();
        const QString lasting = QString::fromRawData(at, text.size());
        texts_.insert(QStringView(at, text.size()), lasting);
        return lasting;
    }

private:
    // Four million characters (8 MB): far more distinct short texts than
    // a session's programs hold.
    static constexpr qsizetype kMaxCharacters = qsizetype(4) << 20;
    static constexpr qsizetype kBlock = 16384;

    QChar* room(qsizetype n)
    {
        if (blocks_.empty() || used_ + n > kBlock) {
            blocks_.push_back(std::make_unique<QChar[]>(size_t(kBlock)));
            used_ = 0;
        }
        QChar* at = blocks_.back().get() + used_;
        used_ += n;
        return at;
    }

    std::mutex mutex_;
    std::vector<std::unique_ptr<QChar[]>> blocks_;
    qsizetype used_ = 0;
    qsizetype kept_ = 0;
    QHash<QStringView, QString> texts_;
};

Pool& pool()
{
    // Never destroyed: the texts outlive every other static.
    static Pool* p = new Pool;
    return *p;
}

}  // namespace

QString Of(const QString& text)
{
    if (text.isEmpty() || text.size() > MaxLength) return text;
    return pool().Of(text);
}

}  // namespace lastingtext
