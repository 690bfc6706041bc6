#pragma once

#include "app/SettingsForm.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace soranowa {

class AppContext;
class SheetGrid;

// "環境設定": the administrator's screen for the school's settings, the code lists, the
// periods of each weekday, the enrolments, the passwords and the data folder. Class counts,
// code lists and subject colours change the settings in memory at once; the rest waits for
// "更新", which writes pass.dat and the settings file.
class frmDrvSet : public QWidget
{
    Q_OBJECT

public:
    explicit frmDrvSet(AppContext &ctx, QWidget *parent = nullptr);

    // Opens the screen as a window of its own that is deleted when closed.
    static frmDrvSet *open(AppContext &ctx, QWidget *parent);

    // How "参照" asks for a folder: FolderSelect unless replaced (tests, other front ends).
    // Returns the folder, or empty when cancelled.
    void setFolderChooser(std::function<QString(QWidget *)> chooser)
    {
        m_chooseFolder = std::move(chooser);
    }

    // The edits the screen holds now.
    SettingsForm form() const;

    QTabWidget *tabs() const { return m_ssTab1; }
    QLineEdit *schoolBox(int i) const { return m_text1[size_t(i)]; }
    QLineEdit *nendoBox() const { return m_nendo; }
    QComboBox *classCountBox(int gradeIndex) const { return m_cmbClass[size_t(gradeIndex)]; }
    QLabel *gradeSwatch(int grade) const { return m_lblColor[size_t(grade)]; }
    QComboBox *listChoice() const { return m_combo2; }
    QComboBox *subjectCountBox() const { return m_combo1; }
    SheetGrid *listGrid() const { return m_sheet; }
    SheetGrid *periodGrid() const { return m_grid3; }
    SheetGrid *enrolGrid() const { return m_grid2; }
    QLineEdit *adminPassBox() const { return m_text2; }
    QLineEdit *userPassBox() const { return m_text4; }
    QLineEdit *adminPassAgainBox() const { return m_text2Again; }
    QLineEdit *userPassAgainBox() const { return m_text4Again; }
    QStatusBar *statusBar() const { return m_status; }
    QLineEdit *dataDirBox() const { return m_text3; }
    QPushButton *browseButton() const { return m_command1; }
    QPushButton *updateButton() const { return m_command4; }
    QPushButton *closeButton() const { return m_command2; }

signals:
    // Emitted after "更新" stored the settings (the main menu shows the school name).
    void settingsStored();
    // Emitted after the data files were opened again, in a new data folder or not: the main
    // menu recounts its buttons.
    void dataFolderChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildSchoolTab();
    QWidget *buildCodeTab();
    QWidget *buildPeriodTab();
    QWidget *buildEnrolTab();
    QWidget *buildPasswordTab();
    QWidget *buildFolderTab();

    void showForm(const SettingsForm &form);
    void setSwatchColor(int grade, int32_t winColor);
    void fillList();
    void paintListRow(int row);
    CodeList currentList() const;

    void editListEntry(int row);
    void editListColor(int row);
    void clearListEntry(int row);
    void periodKey(char32_t key);
    void enrolKey(char32_t key);
    void chooseGradeColor(int grade);
    bool schoolBoxKey(int index, int key);

    void storeForm();
    void browse();
    void showFolderResult(const DataFolderResult &result);
    // The colour dialog, starting from `start`; false when cancelled.
    bool askColor(int32_t start, int32_t *chosen);
    void warn(const QString &message);

    AppContext &m_ctx;
    std::function<QString(QWidget *)> m_chooseFolder;
    std::array<int32_t, 4> m_gradeColor{};
    bool m_enrolFresh = true;

    QTabWidget *m_ssTab1 = nullptr;
    std::array<QLineEdit *, SettingsForm::FieldCount> m_text1{};
    QLineEdit *m_nendo = nullptr;
    std::array<QComboBox *, 3> m_cmbClass{};
    std::array<QLabel *, 4> m_lblColor{};
    QComboBox *m_combo2 = nullptr;
    QComboBox *m_combo1 = nullptr;
    QLabel *m_subjectCountLabel = nullptr;
    SheetGrid *m_sheet = nullptr;
    SheetGrid *m_grid3 = nullptr;
    SheetGrid *m_grid2 = nullptr;
    QLineEdit *m_text2 = nullptr;
    QLineEdit *m_text4 = nullptr;
    QLineEdit *m_text2Again = nullptr;
    QLineEdit *m_text4Again = nullptr;
    QStatusBar *m_status = nullptr;
    QLineEdit *m_text3 = nullptr;
    QPushButton *m_command1 = nullptr;
    QPushButton *m_command4 = nullptr;
    QPushButton *m_command2 = nullptr;
};

} // namespace soranowa
