#include "platform/comboboxes.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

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
        QCompleter* completer = line ? line->completer() : nullptr;
        if (!completer) return false;
        // The entry taken is the one the line shows whole (a completion
        // proposed for the keys typed shows its remainder selected), letter
        // case aside; a text that is no entry is kept as it is, also when
        // entries begin with it.
        const QString shown = line->text();
        completer->setCompletionPrefix(shown);
        for (int row = 0; completer->setCurrentRow(row); ++row)
            if (completer->currentCompletion().compare(shown, completer->caseSensitivity()) == 0) return false;
        // No entry begins with a text that ends in a noncharacter.
        completer->setCompletionPrefix(shown + QChar(0xFFFF));
        return false;
    }

private:
    QComboBox* box_;
};

class ShownEntryWheel : public QObject {
public:
    ShownEntryWheel(QComboBox* box) : QObject(box), box_(box) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel || !box_->isEditable() || !box_->lineEdit()) return false;
        if (box_->view() && box_->view()->isVisible()) return false;
        QStyleOptionComboBox option;
        option.initFrom(box_);
        if (!box_->style()->styleHint(QStyle::SH_ComboBox_AllowWheelScrolling, &option, box_)) return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        wheel->accept();
        if (delta == 0) return true;
        const int step = delta < 0 ? 1 : -1;
        int next = box_->findText(box_->lineEdit()->text(), Qt::MatchFixedString) + step;
        while (next >= 0 && next < box_->count() && !enabled(next)) next += step;
        if (next < 0 || next >= box_->count()) return true;
        box_->setCurrentIndex(next);
        emit box_->activated(next);
        emit box_->textActivated(box_->itemText(next));
        return true;
    }

private:
    bool enabled(int row) const
    {
        const QModelIndex entry = box_->model()->index(row, box_->modelColumn(), box_->rootModelIndex());
        return box_->model()->flags(entry) & Qt::ItemIsEnabled;
    }

    QComboBox* box_;
};

}  // namespace

void WheelFromShownEntry(QComboBox* box)
{
    if (!box) return;
    // The line passes a wheel it does not take on to the box.
    box->installEventFilter(new ShownEntryWheel(box));
}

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
