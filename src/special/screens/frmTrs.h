#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace soranowa {

class AppContext;
class OpenSpecialTimetable;
class SheetGrid;
struct ImportMapping;

// "通常時間割からの取り込み": maps every period of the open special timetable to a weekday and
// period of the regular week and copies all teachers' entries accordingly.
class frmTrs : public QDialog
{
    Q_OBJECT

public:
    explicit frmTrs(AppContext &ctx, QWidget *parent = nullptr);

    static QString caption();

    SheetGrid *grid() const { return m_grid; }
    QRadioButton *overwriteOption() const { return m_overwrite; }
    QRadioButton *keepOption() const { return m_keep; }
    QPushButton *defaultsButton() const { return m_defaults; }
    QPushButton *importButton() const { return m_import; }
    QLabel *resultLabel() const { return m_result; }

    // The grid row of special day n, period j.
    static int rowOf(int day, int period) { return (day - 1) * 8 + period + 1; }
    // "規定値": every shown period copies the same period of its date's weekday.
    void setDefaults();
    // The mapping as the grid holds it.
    ImportMapping mapping() const;
    // "取り込み" after the confirmation; false when nothing could be written.
    bool runImport();

private:
    void fill();
    void onKey(int key);
    void askImport();

    AppContext &m_ctx;
    OpenSpecialTimetable &m_open;
    SheetGrid *m_grid = nullptr;
    QRadioButton *m_overwrite = nullptr;
    QRadioButton *m_keep = nullptr;
    QPushButton *m_defaults = nullptr;
    QPushButton *m_import = nullptr;
    QLabel *m_result = nullptr;
};

} // namespace soranowa
