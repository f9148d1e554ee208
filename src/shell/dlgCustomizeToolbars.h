// The "Customize" dialog of the main window's menus and toolbars. It works
// on the main window directly, so every change shows at once and there is no
// Cancel: "&Toolbars" lists the toolbars (all but "Netlist") with their
// visibility and makes, renames, deletes and resets them; "&Commands" lists
// the commands of one category, which are dragged onto a toolbar as their
// tool ID in plain text; "&Options" holds where the "Netlist" toolbar sits
// (applied by Close), the text and icon options and the session options.
//
// While the dialog is open the "Netlist" toolbar is among the main window's
// toolbars; Close puts it where the option says, closing by the window frame
// (or Esc) puts it back where it was when the dialog opened.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class frmMDIMain;
class dlgCustomizeToolbars;

// The commands list: a drag source of tool IDs as plain text.
class CustomizeToolList : public QListWidget {
public:
    CustomizeToolList(dlgCustomizeToolbars* dialog, QWidget* parent);

protected:
    void startDrag(Qt::DropActions supported) override;

private:
    dlgCustomizeToolbars* dialog_;
};

class dlgCustomizeToolbars : public QDialog {
    Q_OBJECT
public:
    explicit dlgCustomizeToolbars(frmMDIMain* main);
    ~dlgCustomizeToolbars() override;

    // Shows the main window's dialog modally (made on first use, kept while
    // only hidden) and returns when it has closed or been hidden.
    static void ShowCustomize(frmMDIMain* main);
    // The main window's dialog; null when none is made.
    static dlgCustomizeToolbars* instanceOf(const frmMDIMain* main);

    QTabWidget* SSActiveTabs1 = nullptr;
    QListWidget* listToolBars = nullptr;
    QPushButton* btnNewToolbar = nullptr;
    QPushButton* btnRename = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnReset = nullptr;
    QListWidget* listCategories = nullptr;
    CustomizeToolList* listTools = nullptr;
    QLabel* Label6 = nullptr;
    QCheckBox* chkNetlistTlbrBelow = nullptr;
    QLabel* Label7 = nullptr;
    QComboBox* cmbTextOptions = nullptr;
    QComboBox* cmbIconSizes = nullptr;
    QCheckBox* chkGrayIcons = nullptr;
    QLabel* Label8 = nullptr;
    QCheckBox* chkMenuScreenTips = nullptr;
    QComboBox* cmbMenuAnimations = nullptr;
    QPushButton* btnClose = nullptr;

    int LastCategoryIndex = -1;
    bool ControlsPopulated = false;

    // Asks for a toolbar name (caption "New Toolbar" or "Rename Toolbar",
    // name in and out, the listed toolbars for the duplicate test); true on
    // OK. dlgNameToolbar by default; tests script it.
    using NameAsker = std::function<bool(const QString& caption, QString& name, const QStringList& listed)>;
    void setNameAsker(NameAsker asker) { askName_ = std::move(asker); }

    void PopulateControls(bool netlistBelow);
    void PopulateTools();
    QStringList ListedToolbars() const;

    void btnNewToolbar_Click();
    void btnRename_Click();
    void btnDelete_Click();
    void btnReset_Click();
    void btnClose_Click();

    // A drag of the command with this ID begins (the "Netlist" toolbar then
    // refuses a tool it must not take) and ends (every toolbar takes drops again).
    void BeginToolDrag(const QString& toolId);
    void EndToolDrag();

    // The state of the "Netlist" toolbar when the dialog was opened.
    bool RememberedNetlistBelow() const { return netlistBelow_; }

    // Esc and the window frame: the dialog is only hidden, and the "Netlist"
    // toolbar goes back where it was when the dialog opened.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void open_();
    void selectToolbar(int row);
    void toolbarTicked(QListWidgetItem* item);
    QListWidgetItem* addToolbarEntry(const QString& name, bool visible);

    frmMDIMain* main_;
    NameAsker askName_;
    bool netlistBelow_ = false;
    bool filling_ = false;
};
