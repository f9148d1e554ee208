#include "platform/comboboxes.h"

#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

namespace comboboxes {

namespace {

class CompletionKeys : public QObject {
public:
    CompletionKeys(QComboBox* box) : QObject(box), box_(box) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_F4) return false;
        QLineEdit* line = box_->lineEdit();
        if (line && line->completer()) line->completer()->setCompletionPrefix(line->text());
        return false;
    }

private:
    QComboBox* box_;
};

}  // namespace

void KeepTextOnCompletionKeys(QComboBox* box)
{
    if (!box || !box->lineEdit()) return;
    auto* keys = new CompletionKeys(box);
    // The box passes its keys on to its line, and the line may have the focus
    // itself.
    box->installEventFilter(keys);
    box->lineEdit()->installEventFilter(keys);
}

}  // namespace comboboxes
