/*
 * Stands in for the user in tests. Constructing FakePorts installs its four fakes as the ports,
 * and code under test then reaches them through the ports interface. ScriptedPrompts records
 * message boxes and input boxes in one list, shown, and takes replies from queues the test fills
 * beforehand. Tests read the records back afterwards.
 */
#include "support/fakeports.h"

#include <algorithm>

namespace testsupport {

ports::Answer ScriptedPrompts::MsgBox(const ports::Message& m)
{
    shown.append(m);
    ports::Answer a = defaultAnswer;
    // A queued answer wins even on an OK-only box; with defaultAnswer No and an empty queue, such
    // a box still gets OK.
    if (!answers.isEmpty()) a = answers.dequeue();
    else if (m.buttons == ports::Buttons::OK) a = ports::Answer::OK;
    answered.append({m.text, a});
    // Grows in step with answered, so one index serves both; shown also holds input boxes, so its
    // indexes can differ.
    answeredButtons.append(m.buttons);
    return a;
}

bool ScriptedPrompts::ShowedFileDialog(const QString& title) const
{
    return std::any_of(fileDialogs.begin(), fileDialogs.end(),
                       [&](const ports::FileDialogRequest& d) { return d.title == title; });
}

QStringList ScriptedPrompts::TextsListedOut() const
{
    QStringList out;
    for (const ports::Message& m : shown) {
        if (!m.text.endsWith(QLatin1String("\r\n\r\nThe details list every one."))) {
            out << m.text;
            continue;
        }
        // The heading, an empty line, then a refusal a line.
        const QStringList lines = m.detail.split(QStringLiteral("\r\n"));
        // mid(3) drops each line's three-character prefix: " - A12" gives "A12".
        for (qsizetype i = 2; i < lines.size(); ++i) out << lines[i].mid(3);
    }
    return out;
}

bool ScriptedPrompts::AnswerGoesOn(qsizetype i) const
{
    // Only the buttons have a fallback; i must be a valid index into answered.
    return GoesOn(i < answeredButtons.size() ? answeredButtons[i] : ports::Buttons::OKCancel, answered[i].second);
}

QString ScriptedPrompts::GetOpenFileName(const ports::FileDialogRequest& r)
{
    fileDialogs.append(r);
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedPrompts::GetSaveFileName(const ports::FileDialogRequest& r)
{
    fileDialogs.append(r);
    // Shares fileNames with the open dialog, so queue names in call order.
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedPrompts::GetExistingDirectory(const QString&, const QString&)
{
    return directories.isEmpty() ? QString() : directories.dequeue();
}

QString ScriptedPrompts::InputBox(const QString& prompt, const QString& title, const QString&, bool* ok)
{
    ports::Message m;
    m.text = prompt;
    m.title = title;
    shown.append(m);
    QString answer = inputs.isEmpty() ? QString() : inputs.dequeue();
    // An empty but non-null input counts as OK.
    if (ok) *ok = !answer.isNull();
    return answer;
}

FakePorts::FakePorts()
    : prompts(std::make_shared<ScriptedPrompts>()),
      beeper(std::make_shared<CountingBeeper>()),
      cursor(std::make_shared<CountingCursor>()),
      clipboard(std::make_shared<MemoryClipboard>())
{
    ports::installPrompts(prompts);
    ports::installBeeper(beeper);
    ports::installCursor(cursor);
    ports::installClipboard(clipboard);
}

FakePorts::~FakePorts()
{
    // Earlier ports are not restored, so lifetimes of two FakePorts must not overlap.
    ports::installPrompts(nullptr);
    ports::installBeeper(nullptr);
    ports::installCursor(nullptr);
    ports::installClipboard(nullptr);
}

}  // namespace testsupport
