/*
 * Holds the rules behind the environment-settings screen, working on the SystemSettings it is
 * given. Code-list reads and writes go through one template that maps each list to its array and
 * rejects rows outside it. Every stored text passes settingTextProblem, which checks that it
 * encodes in code page 932 and fits the 127 bytes a value is read with. storeSettingsForm runs
 * formProblem first and changes nothing if it finds a problem. Otherwise it copies the form into
 * ctx.settings, hashes the administrator password, writes both files and reads the settings back;
 * settingsCorrections then reports what that reading changed. changeDataFolder checks and stores a
 * folder, then reopens the data files.
 */
#include "app/SettingsForm.h"

#include "core/AppContext.h"
#include "data/FileNames.h"
#include "data/Passwords.h"
#include "data/ProfileFile.h"
#include "data/Sjis.h"
#include "data/TextUtil.h"
#include "print/SchoolYear.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

constexpr int kValueLimit = 127; // bytes of a value the settings reader keeps
// Class rows of the enrolment grid; the form's enrol array is indexed [1..10] by class and [1..3]
// by grade.
constexpr int kEnrolRows = 10;

// The entry's place in the settings (const or not), or nullptr outside the list.
template <typename Settings>
auto entrySlot(Settings &s, CodeList list, int n) -> decltype(&s.ShokumeiList[0])
{
    // Entries are 1-based, so slot 0 of each array is never reached. For 教科名, rows past
    // KyoukaCount count as outside too, even though the array holds them.
    if (n < 1 || n > codeListRows(s, list))
        return nullptr;
    switch (list) {
    case CodeList::Shokumei:
        return &s.ShokumeiList[n];
    case CodeList::Kyouka:
        return &s.KyoukaList[n];
    case CodeList::Bunshou:
        return &s.BunshouList[n];
    case CodeList::Kousa:
        return &s.KousaName[n];
    case CodeList::Room:
        return &s.RoomName[n];
    }
    // Reached only for a CodeList value outside the enum.
    return nullptr;
}

QString normalFolder(const QString &folder)
{
    // Trims the text, turns native separators into '/' and ends it with a slash, so two spellings
    // of the same folder compare equal in formProblem and storeSettingsForm.
    return withTrailingSlash(QDir::fromNativeSeparators(folder.trimmed()));
}

// The folder the settings mean: an empty one is the program folder.
QString effectiveFolder(const QString &folder, const QString &progDir)
{
    const QString normal = normalFolder(folder);
    return normal.isEmpty() ? withTrailingSlash(progDir) : normal;
}

} // namespace

QString codeListCaption(CodeList list)
{
    switch (list) {
    case CodeList::Shokumei:
        return u"職名"_s;
    case CodeList::Kyouka:
        return u"教科名"_s;
    case CodeList::Bunshou:
        return u"分掌名"_s;
    case CodeList::Kousa:
        return u"考査名"_s;
    case CodeList::Room:
        return u"教室名(HR以外)"_s;
    }
    return {};
}

QString codeListPrompt(CodeList list)
{
    return codeListCaption(list) + u"を登録して下さい"_s;
}

int codeListRows(const SystemSettings &s, CodeList list)
{
    switch (list) {
    case CodeList::Shokumei:
    case CodeList::Bunshou:
        return kListSize;
    case CodeList::Kyouka:
        // Clamped so that a KyoukaCount read from the file can never send entrySlot past the
        // array.
        return std::clamp(s.KyoukaCount, 0, kListSize);
    case CodeList::Kousa:
        return 10;
    case CodeList::Room:
        return kSpecialRooms;
    }
    return 0;
}

bool codeListHasColor(CodeList list)
{
    return list == CodeList::Kyouka;
}

QString codeListEntry(const SystemSettings &s, CodeList list, int n)
{
    const QString *slot = entrySlot(s, list, n);
    return slot ? *slot : QString();
}

bool setCodeListEntry(SystemSettings &s, CodeList list, int n, const QString &text)
{
    QString *slot = entrySlot(s, list, n);
    if (!slot)
        return false;
    *slot = text;
    return true;
}

QString settingTextProblem(const QString &text)
{
    // A missing character is reported before length. Length counts encoded bytes, so a full-width
    // character costs 2: 63 of them take 126 bytes and pass, 64 take 128 and fail.
    const QString unencodable = sjis::unencodableMessage(text);
    if (!unencodable.isEmpty())
        return unencodable;
    if (sjis::encode(text).size() > kValueLimit)
        return u"長すぎます。半角127文字（全角63文字）以内で入力して下さい。"_s;
    return {};
}

QString registerCodeListEntry(SystemSettings &s, CodeList list, int n, const QString &answer)
{
    const QString text = CleanStr(answer);
    // An empty answer returns no message and leaves the entry as it was.
    if (text.isEmpty() || n < 1 || n > codeListRows(s, list))
        return {};
    QString problem = settingTextProblem(text);
    if (problem.isEmpty() && list == CodeList::Kousa)
        problem = fileNameProblem(text); // the exam's data file is named after it
    if (!problem.isEmpty())
        return codeListCaption(list) + u"「"_s + text + u"」は登録できません。\n"_s + problem;
    // The range was checked above, so this write always succeeds.
    setCodeListEntry(s, list, n, text);
    return {};
}

void setClassCount(SystemSettings &s, int grade, int count)
{
    // Only grades 1..3 have counts. Index 0 holds the school total, recomputed after each change:
    // 4, 5 and 6 classes give 15.
    if (grade < 1 || grade > 3)
        return;
    // A count outside 1..kMaxClasses is pulled in: 0 becomes 1.
    s.ClassCount[grade] = std::clamp(count, 1, kMaxClasses);
    s.ClassCount[0] = s.ClassCount[1] + s.ClassCount[2] + s.ClassCount[3];
}

void setKyoukaCount(SystemSettings &s, int count)
{
    s.KyoukaCount = std::clamp(count, 1, kListSize);
}

QStringList classCountItems()
{
    QStringList items;
    for (int n = 1; n <= kMaxClasses; ++n)
        items << QString::number(n).rightJustified(2);
    return items;
}

RgbColor rgbFromWinColor(int32_t win)
{
    const auto v = static_cast<uint32_t>(win);
    // For 0x00BBGGRR the low byte is red. 0x0000FF gives red 255, and 0xFF0000 gives blue 255.
    return {int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)};
}

int32_t winColorFromRgb(const RgbColor &rgb)
{
    const auto byte = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    // Each part is clamped to 0..255 first (300 becomes 255), so the high byte of the result is
    // always 0.
    return static_cast<int32_t>(byte(rgb.red) | byte(rgb.green) << 8 | byte(rgb.blue) << 16);
}

bool isDarkColor(int32_t win)
{
    const RgbColor c = rgbFromWinColor(win);
    // Weights are in thousandths, compared against 128 × 1000 to stay in integers. Pure blue
    // scores 255 × 114 = 29070 and is dark; yellow (255, 255, 0) scores 225930 and is not.
    return c.red * 299 + c.green * 587 + c.blue * 114 < 128 * 1000;
}

std::optional<QString> periodCellKey(char32_t key)
{
    // 9 is refused because a day has at most 8 periods.
    if (key >= U'0' && key <= U'8')
        return QString(QChar(char16_t(key)));
    // An empty string means "clear the cell", unlike nullopt, which leaves the cell as it is.
    if (key == kKeyBackspace || key == kKeyDelete)
        return QString();
    return std::nullopt;
}

std::optional<QString> enrolCellKey(const QString &text, char32_t key, bool freshCell)
{
    if (key == kKeyDelete)
        return QString();
    const bool accepted = (key >= U'0' && key <= U'9') || key == U'-' || key == U'.';
    if (!accepted)
        return std::nullopt;
    const QChar ch{char16_t(key)};
    // The first key after entering a cell replaces its old text instead of adding to it.
    if (freshCell)
        return QString(ch);
    // Only ASCII characters are added here, so 127 characters of typed text stay within
    // kValueLimit bytes.
    if (text.size() >= kValueLimit)
        return std::nullopt;
    return text + ch;
}

QStringList settingsCorrections(SystemSettings &s, const QString &progDir)
{
    // Reads the file's raw text again and compares each typed value with the number s now holds; a
    // difference means reading it applied a limit.
    const ProfileFile file = ProfileFile::load(joinPath(progDir, settingsFileName()));
    const QString section = u"ケルノバ"_s;
    QStringList said;
    // A value that was there, and read as another number than the one in use now.
    const auto check = [&](const QString &key, const QString &what, const QString &range,
                           int inUse) {
        // A missing key is not reported.
        if (!file.contains(section, key))
            return;
        const QString typed = file.value(section, key).trimmed();
        bool whole = false;
        int read = typed.toInt(&whole);
        // When the text is not a whole number, its leading number is compared instead.
        if (!whole)
            read = LeadingNumber(typed);
        // An empty value, or one read as the number now in use, gives no sentence.
        if (typed.isEmpty() || read == inUse)
            return;
        said << u"%1「%2」は %3 ではないので %4 としました。"_s.arg(what, typed, range).arg(inUse);
    };
    for (int g = 1; g <= 3; ++g)
        check(QString::number(g) + u"年"_s, u"%1年の学級数"_s.arg(g), u"1～12"_s, s.ClassCount[g]);
    static const QString days = u"月火水木金土"_s;
    // Saturday is limited here, before the loop, so that its sentence reports the corrected 0.
    if (s.PeriodCount[6] < 0 || s.PeriodCount[6] > 8)
        s.PeriodCount[6] = 0;
    for (int d = 1; d <= 6; ++d)
        check(days.mid(d - 1, 1), days.mid(d - 1, 1) + u"曜日の時間数"_s,
              d == 6 ? u"0～8"_s : u"1～8"_s, s.PeriodCount[d]);
    return said;
}

SettingsForm settingsFormFrom(const SystemSettings &s)
{
    SettingsForm f;
    // The order follows SchoolField, Name through Gakka, which formProblem's captions also follow.
    f.school = {s.SchoolName, s.SchoolAddress, s.SchoolPhone, s.Principal, s.Katei, s.Gakka};
    f.nendo = QString::number(schoolYear(s));
    for (int g = 1; g <= 3; ++g)
        f.gradeColor[g] = s.GradeColor[g];
    for (int d = 1; d <= 6; ++d)
        f.periods[d] = QString::number(s.PeriodCount[d]);
    for (int n = 1; n <= kEnrolRows; ++n) {
        for (int g = 1; g <= 3; ++g)
            f.enrol[n][g] = s.ClassEnrol[n][g];
    }
    // Shown with native separators; normalFolder turns them back when the form is stored.
    f.dataDir = QDir::toNativeSeparators(s.DataDir);
    return f;
}

QString dataFolderProblem(const QString &folder)
{
    const QString path = normalFolder(folder);
    const QString shown = QDir::toNativeSeparators(path);
    // Checks run in this order: a full path, then an existing folder, then a path the settings
    // file can keep.
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return u"データフォルダ %1 は完全なパスで指定して下さい。"_s.arg(shown);
    if (!QFileInfo(path).isDir())
        return u"データフォルダ %1 がありません。"_s.arg(shown);
    const QString problem = settingTextProblem(path);
    if (!problem.isEmpty())
        return u"データフォルダ %1 は設定ファイルに記録できません。\n"_s.arg(shown) + problem;
    return {};
}

namespace {

// The typed school year: 0 for an empty box or the school year of today (the titles then
// follow the date into the next year), -1 when it is no year.
int typedNendo(const QString &typed)
{
    const QString t = Narrow(typed).trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int year = t.toInt(&ok);
    // Anything other than a number from 1900 to 9999 is refused by formProblem.
    if (!ok || year < 1900 || year > 9999)
        return -1;
    return year == schoolYearOf(QDate::currentDate()) ? 0 : year;
}

QString formProblem(const SettingsForm &form, const SystemSettings &s, const QString &progDir)
{
    // The first problem found is returned, in this order: passwords, school texts, year, enrolment
    // cells, data folder.
    if (const QString problem = passwordFormProblem(form); !problem.isEmpty())
        return problem;
    static const std::array<QString, SettingsForm::FieldCount> captions = {
        u"学校名"_s, u"住所"_s, u"電話番号"_s, u"校長名"_s, u"課程"_s, u"学科"_s};
    for (int i = 0; i < SettingsForm::FieldCount; ++i) {
        const QString problem = settingTextProblem(CleanStr(form.school[i]));
        if (!problem.isEmpty())
            return captions[i] + u"：\n"_s + problem;
    }
    if (typedNendo(form.nendo) < 0)
        return u"年度：\n「%1」は年度になっていません。西暦 4 桁で入力して下さい。"_s.arg(
            form.nendo.trimmed());
    for (int n = 1; n <= kEnrolRows; ++n) {
        for (int g = 1; g <= 3; ++g) {
            // The cell is trimmed here just as storeSettingsForm trims it, so the checked text is
            // the stored text.
            const QString problem = settingTextProblem(form.enrol[n][g].trimmed());
            if (!problem.isEmpty())
                return u"%1年%2組の在籍人数：\n"_s.arg(g).arg(n) + problem;
        }
    }
    // An unchanged folder was accepted before (or fell back); only a new one is checked.
    if (!normalFolder(form.dataDir).isEmpty() &&
        effectiveFolder(form.dataDir, progDir) != effectiveFolder(s.DataDir, progDir))
        return dataFolderProblem(form.dataDir);
    return {};
}

} // namespace

bool adminPassMismatch(const SettingsForm &form)
{
    return form.newAdminPass != form.confirmAdminPass;
}

bool userPassMismatch(const SettingsForm &form)
{
    return form.newUserPass != form.confirmUserPass;
}

QString passwordFormProblem(const SettingsForm &form)
{
    const QString again = u"と確認のための入力が一致しません。\n"
                          u"両方の欄にもう一度入力して下さい。"_s;
    if (adminPassMismatch(form))
        return u"管理者ﾊﾟｽﾜｰﾄﾞ"_s + again;
    if (userPassMismatch(form))
        return u"一般ユーザーのﾊﾟｽﾜｰﾄﾞ"_s + again;
    return {};
}

SettingsStoreResult storeSettingsForm(AppContext &ctx, const SettingsForm &form)
{
    SettingsStoreResult result;
    SystemSettings &s = ctx.settings;
    // A refused form leaves ctx.settings and the files untouched.
    const QString problem = formProblem(form, s, ctx.ProgDir);
    if (!problem.isEmpty()) {
        result.errors << problem;
        return result;
    }
    result.stored = true;
    // Taken before DataDir is overwritten, so dataDirChanged can compare the folder before with
    // the folder after.
    const QString oldFolder = effectiveFolder(s.DataDir, ctx.ProgDir);
    // Noted before IniRead clears the labels, so they can be set again below.
    const bool classLabels = !s.RoomName[101].isEmpty();

    for (int n = 1; n <= kEnrolRows; ++n) {
        for (int g = 1; g <= 3; ++g)
            s.ClassEnrol[n][g] = form.enrol[n][g].trimmed();
    }
    for (int g = 1; g <= 3; ++g)
        s.GradeColor[g] = form.gradeColor[g];
    for (int d = 1; d <= 6; ++d)
        s.PeriodCount[d] = LeadingNumber(form.periods[d]); // an empty cell gives 0
    s.SchoolName = CleanStr(form.school[SettingsForm::Name]);
    s.SchoolAddress = CleanStr(form.school[SettingsForm::Address]);
    s.SchoolPhone = CleanStr(form.school[SettingsForm::Phone]);
    s.Principal = CleanStr(form.school[SettingsForm::Principal]);
    s.Katei = CleanStr(form.school[SettingsForm::Katei]);
    s.Gakka = CleanStr(form.school[SettingsForm::Gakka]);
    // 0 for an empty box or the current school year. formProblem has already ruled out -1.
    s.Nendo = typedNendo(form.nendo);
    // An empty box keeps the stored administrator password.
    if (!form.newAdminPass.isEmpty())
        ctx.AdminPass = form.newAdminPass;
    s.DataDir = normalFolder(form.dataDir);
    if (!form.newUserPass.isEmpty())
        s.UserPass = form.newUserPass; // hashed by IniWrite

    // Kept in memory as a hash too, so the clear text lives no longer than this call.
    if (!isPasswordHash(ctx.AdminPass)) {
        const QString hash = hashPassword(ctx.AdminPass);
        if (hash.isEmpty())
            result.errors << u"管理者パスワードを暗号化できません。"_s;
        else
            ctx.AdminPass = hash;
    }
    QString error;
    // A failed write is only reported; the settings file is still written after it.
    if (!PassWrite(ctx.ProgDir, ctx.AdminPass, &error))
        result.errors << error;
    error.clear();
    if (IniWrite(s, ctx.ProgDir, &error)) {
        // Reading back applies the reader's limits to what was just written, and
        // settingsCorrections then reports them.
        IniRead(s, ctx.ProgDir);
        result.corrections = settingsCorrections(s, ctx.ProgDir);
    } else {
        // Reading the old file back would undo every edit of this run; keep them and apply
        // the one limit the form can break.
        result.errors << error;
        // Monday to Friday must have 1..8 periods, and 6 is used otherwise. Saturday is left as it
        // is.
        for (int d = 1; d <= 5; ++d) {
            if (s.PeriodCount[d] < 1 || s.PeriodCount[d] > 8)
                s.PeriodCount[d] = 6;
        }
        // An empty folder means the program folder, as in effectiveFolder.
        if (s.DataDir.isEmpty())
            s.DataDir = withTrailingSlash(ctx.ProgDir);
    }
    // Slot 0 lies outside the editable 教科名 rows, so it is set here after every store, on either
    // branch.
    s.KyoukaList[0] = u"教務部"_s;
    // Reading empties the class-room labels; screens that are open still show them.
    if (classLabels)
        ClassCodeSet(s);
    // Compares effective folders, so an empty setting and the program folder count as the same
    // folder.
    result.dataDirChanged = effectiveFolder(s.DataDir, ctx.ProgDir) != oldFolder;
    if (result.errors.isEmpty()) {
        QStringList said{u"設定を保存しました。"_s};
        if (!form.newAdminPass.isEmpty())
            said << u"管理者ﾊﾟｽﾜｰﾄﾞを変更しました。"_s;
        if (!form.newUserPass.isEmpty())
            said << u"一般ユーザーのﾊﾟｽﾜｰﾄﾞを変更しました。"_s;
        result.status = said.join(u' ');
    } else {
        result.status = u"設定の一部を保存できませんでした。"_s;
    }
    return result;
}

DataFolderResult changeDataFolder(AppContext &ctx, const QString &chosen)
{
    DataFolderResult result;
    // An empty choice means the dialog was cancelled. The data files are still reopened below.
    if (!chosen.isEmpty()) {
        const QString problem = dataFolderProblem(chosen);
        if (problem.isEmpty()) {
            // Only a folder that passed dataFolderProblem is stored. If the write below fails, it
            // stays in memory for this run.
            ctx.settings.DataDir = normalFolder(chosen);
            result.chosen = true;
            QString error;
            if (!IniWrite(ctx.settings, ctx.ProgDir, &error))
                result.messages << error;
        } else {
            result.messages << problem;
        }
    }
    QString error;
    // Reopened in every case, including after a refused folder.
    result.opened = ctx.openData(&error);
    if (!result.opened) {
        result.messages << error;
    } else if (ctx.dataDir() != withTrailingSlash(ctx.settings.DataDir)) {
        // The settings keep the folder; this run works in the program folder.
        result.fellBack = true;
        result.messages
            << u"データフォルダ %1 のデータファイルを開けないため、プログラムのフォルダ %2 のデータを使います。"_s
                   .arg(QDir::toNativeSeparators(ctx.settings.DataDir),
                        QDir::toNativeSeparators(ctx.dataDir()));
    }
    // Tells the timetable screens to reload whatever was opened.
    ctx.TableChanged = -1;
    return result;
}

} // namespace soranowa
