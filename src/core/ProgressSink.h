// The progress window of a long operation as the window libraries see it.
// The shell backs it with its progress window (modal to the main window, so
// that no other command runs meanwhile); until then, and in the tests, a
// headless sink keeps the caption, range and value.
#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace core {

class IProgressSink {
public:
    virtual ~IProgressSink() = default;
    // Shows the window with the caption, without blocking.
    virtual void Show(const QString& caption) = 0;
    virtual void SetRange(int minimum, int maximum) = 0;
    virtual void SetValue(int value) = 0;
    // Closes the window; a second call does nothing.
    virtual void Close() = 0;
};

// What the headless sink keeps.
class HeadlessProgressSink : public IProgressSink {
public:
    void Show(const QString& text) override { caption = text; shown = true; }
    void SetRange(int lo, int hi) override { minimum = lo; maximum = hi; }
    void SetValue(int v) override { value = v; }
    void Close() override { shown = false; }
    QString caption;
    bool shown = false;
    int minimum = 0;
    int maximum = 100;
    int value = 0;
};

using ProgressSinkFactory = std::function<std::unique_ptr<IProgressSink>()>;

// Installs the maker of progress windows (null puts the headless one back).
void installProgressSinkFactory(ProgressSinkFactory factory);
// A new progress window (not yet shown).
std::unique_ptr<IProgressSink> MakeProgressSink();

}  // namespace core
