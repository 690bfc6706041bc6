#pragma once

#include "data/FileNames.h"
#include "data/Settings.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// The rules of the environment-settings screen: the code lists it edits, the keys its grids
// accept, the colour values of the settings file, and what its update and folder commands
// store. The screen only maps widgets onto these.
namespace soranowa {

class AppContext;

// The lists of the "教務処理コード" tab, in the order of its list choice.
enum class CodeList
{
    Shokumei, // 職名, 20 entries
    Kyouka,   // 教科名, KyoukaCount entries, each with a colour
    Bunshou,  // 分掌名, 20 entries
    Kousa,    // 考査名, 10 entries; each also names an exam file
    Room,     // 教室名(HR以外), 40 entries
};
inline constexpr int kCodeListCount = 5;

// "職名", "教科名", "分掌名", "考査名", "教室名(HR以外)".
QString codeListCaption(CodeList list);
// The input box's prompt: the caption followed by "を登録して下さい".
QString codeListPrompt(CodeList list);
// Rows the list shows: 20, KyoukaCount, 20, 10, 40.
int codeListRows(const SystemSettings &s, CodeList list);
bool codeListHasColor(CodeList list);
// Entry n (1-based) of the list; empty outside it.
QString codeListEntry(const SystemSettings &s, CodeList list, int n);
// Sets entry n; false (and nothing changes) outside the list.
bool setCodeListEntry(SystemSettings &s, CodeList list, int n, const QString &text);

// Takes the answer of the input box for entry n: blanks around it and line breaks go; an
// empty answer changes nothing; an answer the settings file cannot keep (or, for exam names,
// that cannot be a file name) is refused. The message to show, or empty.
QString registerCodeListEntry(SystemSettings &s, CodeList list, int n, const QString &answer);

// Why a text cannot be kept in the settings file (a character code page 932 lacks, or more
// than the 127 bytes a value is read with), or empty.
QString settingTextProblem(const QString &text);

// Classes of a grade (1..12, from the list) and subject areas in use (1..20). Both keep the
// values within their limits; the class total ClassCount(0) follows.
void setClassCount(SystemSettings &s, int grade, int count);
void setKyoukaCount(SystemSettings &s, int count);
// " 1" .. "12": the class counts offered, right-aligned in two characters.
QStringList classCountItems();

// Colours of the settings file are Windows values 0x00BBGGRR: red in the low byte, blue in
// the third; the high byte is not part of the colour.
struct RgbColor
{
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const RgbColor &) const = default;
};
RgbColor rgbFromWinColor(int32_t win);
int32_t winColorFromRgb(const RgbColor &rgb);
// Subject colours of 0 mean "none": the cell keeps the grid's own background.
inline bool winColorIsSet(int32_t win)
{
    return (win & 0xFFFFFF) != 0;
}
// True when black text would be hard to read on the colour.
bool isDarkColor(int32_t win);

// Key codes the grids hand over besides typed characters.
inline constexpr char32_t kKeyBackspace = 8;
inline constexpr char32_t kKeyEnter = 13;
inline constexpr char32_t kKeyDelete = 127;

// A key in a cell of the periods grid: a digit 0..8 replaces the cell, Backspace and Delete
// empty it. The new text, or nullopt when the key does nothing.
std::optional<QString> periodCellKey(char32_t key);
// A key in a cell of the enrolment grid: digits, "-" and "." replace the cell when it was just
// entered (`freshCell`) and are appended after that; Delete empties it. The new text, or
// nullopt when the key does nothing (or the text would grow past what the file keeps).
std::optional<QString> enrolCellKey(const QString &text, char32_t key, bool freshCell);

// What reading progDir's settings file corrected in s: class counts and periods per day
// outside their ranges, which take their defaults, and a Saturday beyond 0..8, which is
// corrected here to 0. One sentence each, for the user; empty when the file was sound.
QStringList settingsCorrections(SystemSettings &s, const QString &progDir);

// The edits the screen keeps until "更新".
struct SettingsForm
{
    // Text1(0..5): 学校名, 住所, 電話番号, 校長名, 課程, 学科.
    enum SchoolField
    {
        Name,
        Address,
        Phone,
        Principal,
        Katei,
        Gakka,
        FieldCount
    };
    std::array<QString, FieldCount> school;
    // 年度 of the titles as typed; the school year of today means "follow the date".
    QString nendo;
    std::array<int32_t, 4> gradeColor{};          // [1..3]
    std::array<QString, 7> periods;               // [1..6] Monday..Saturday, as typed
    std::array<std::array<QString, 4>, 11> enrol; // [class 1..10][grade 1..3]
    // Stored passwords are never shown: an empty box keeps the stored one. A new password is
    // typed twice; the two must match.
    QString newAdminPass;
    QString newUserPass;
    QString confirmAdminPass;
    QString confirmUserPass;
    QString dataDir; // as shown (native separators allowed)
};

// The form as the screen opens it from the settings: password boxes empty.
SettingsForm settingsFormFrom(const SystemSettings &s);

// Why a data folder cannot be chosen (not an existing folder given by its full path, or a
// path the settings file cannot keep), or empty.
QString dataFolderProblem(const QString &folder);

struct SettingsStoreResult
{
    bool stored = false;         // the form was taken (the files may still have failed)
    QStringList errors;          // messages for the user, the form's problem or failed writes
    bool dataDirChanged = false; // the data folder differs from the one before
    QString status;              // for the status bar: what was saved
    QStringList corrections;     // values that reading the file back corrected
};

// Why the passwords of the form cannot be taken (a new password and its repetition differ),
// or empty.
QString passwordFormProblem(const SettingsForm &form);
// "管理者ﾊﾟｽﾜｰﾄﾞ" and "一般ユーザーのﾊﾟｽﾜｰﾄﾞ" mismatch, as passwordFormProblem finds them.
bool adminPassMismatch(const SettingsForm &form);
bool userPassMismatch(const SettingsForm &form);

// "更新": takes the form into the settings and the administrator password, writes pass.dat and
// the settings file, and reads the settings back, which applies their limits. A form with a
// text the files cannot keep is refused whole. A failed settings write keeps the edits in
// memory instead of reading the old file back.
SettingsStoreResult storeSettingsForm(AppContext &ctx, const SettingsForm &form);

struct DataFolderResult
{
    bool chosen = false;   // the settings now name the chosen folder
    bool opened = false;   // the data files are open (in the chosen folder or the fallback)
    bool fellBack = false; // opened in the program folder because the data folder was unusable
    QStringList messages;  // for the user: a refused folder, failed writes, the fallback
};

// "参照" after the folder dialog: a chosen folder (empty when cancelled) becomes the data folder
// and the settings file is written; in any case the data files are opened again, the staff
// counted, and the timetable screens told to reload.
DataFolderResult changeDataFolder(AppContext &ctx, const QString &chosen);

} // namespace soranowa
