// Checked writing through QSaveFile. QSaveFile::write() buffers and reports
// the whole length; a full disk shows only when the buffer is flushed, and
// commit() can rename a short temporary file over the target when its last
// flush failed. Every file the program writes goes through these two calls,
// so nothing replaces a file unless every byte reached the disk.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <memory>

namespace savefile {

// Writes all n bytes; false when fewer were taken or the file is in error.
bool Write(QSaveFile& f, const char* data, qint64 n);
inline bool Write(QSaveFile& f, const QByteArray& bytes) { return Write(f, bytes.constData(), bytes.size()); }

// Flushes, syncs and checks the file's error state, then commits. On any
// failure the temporary file is discarded (cancelWriting) and the target
// stays as it was; the result is false.
bool Commit(QSaveFile& f);

// Writes a file through Write as its bytes come, and has the system start
// putting them on the disk a batch at a time while more are written (on a
// thread of its own; where the system gives no thread, the commit's sync
// puts them all), so that the sync of the commit has little left to wait
// for. Nothing is written after a write that failed. The thread is done
// with the file when Finish returns (the destructor finishes too): only then
// may the file be committed or cancelled.
class StreamWriter {
public:
    // file: open for writing.
    explicit StreamWriter(QSaveFile& file);
    ~StreamWriter();
    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;

    // Writes the n bytes at data after those before; false once a write
    // failed.
    bool Write(const char* data, qint64 n);
    void Finish();

    // Where the system is asked to start putting the bytes on the disk: at
    // each whole page once this many bytes are written since the last.
    static constexpr qint64 kBatch = qint64(1) << 20;

private:
    struct Writeback;
    QSaveFile& file_;
    qint64 written_ = 0;
    qint64 asked_ = 0;
    bool failed_ = false;
    std::unique_ptr<Writeback> writeback_;
};

// Deletes the file at path: its name is gone when this returns. The storage
// a regular file held is given back on a thread of its own (a large file
// takes a while), or before this returns where the system gives no thread.
// True when nothing is left at path (a missing file included).
bool Remove(const QString& path);

namespace testing {
// Makes the n-th checked operation from now on (every Write and every
// Commit counts one, from 1) fail as a full disk would; 0 switches it off.
void FailOperation(int n);
// The checked operations done since the last FailOperation call.
int OperationCount();
// Makes Remove find no thread to give a file's storage back on, and
// StreamWriter none to start the writing to the disk on (true), as a system
// at its limit does.
void RefuseThreads(bool refuse);
}  // namespace testing

}  // namespace savefile
