/*
 * Copies the staff records between Master.Dat and a StaffTable grid, keeps the derived cells (code
 * names, club numbers, weekly total) in step with edits, and writes the grid back. MasterDisp
 * fills rows 1..TeacherCount from the records of the same number and stamps each row's Source
 * column with the record it came from. MasterSave writes each row to the record named in its
 * Record column and takes the fields the grid never shows from the Source record. Edits set
 * m_changed and loading or saving clears it. m_appending joins successive code keys into one
 * number until resetAppending is called.
 */
#include "staff/StaffMaster.h"

#include "core/AppContext.h"
#include "data/Sjis.h"
#include "data/TextUtil.h"
#include "print/PrintJob.h"
#include "print/SchoolYear.h"
#include "staff/StaffClubs.h"
#include "staff/StaffColumns.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

constexpr int kMaxCode = kListSize; // codes of the job, subject-area and duty lists: 1..20
constexpr int kDefaultTeacherCount = 70;
// Names are cut to 12 characters before the byte limit of their field is applied, both on saving
// and in storedForm.
constexpr int kNameChars = 12;

// Clamps rather than wraps, so a typed 40000 is stored as 32767 and -40000 as -32768, never as a
// number of the other sign.
int16_t toInt16(int value)
{
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

// Unlike nonZero, shows 0 as "0"; used where a zero is meaningful, such as the numbers of a used
// assignment entry.
QString numberText(int value)
{
    return QString::number(value);
}

// A number cell of a stored record: shown when it is not 0.
QString nonZero(int value)
{
    return value != 0 ? QString::number(value) : QString();
}

} // namespace

StaffMaster::StaffMaster(AppContext &ctx, StaffTable &table) : m_ctx(ctx), m_table(table) {}

int StaffMaster::teacherCount() const
{
    return m_ctx.settings.TeacherCount;
}

bool StaffMaster::editEnabled() const
{
    return m_ctx.editEnabled();
}

int StaffMaster::number(int row, int col) const
{
    return LeadingNumber(m_table.text(row, col));
}

// ---- loading and saving -----------------------------------------------------------------

void StaffMaster::setHeadings()
{
    for (int c = 0; c < StaffCol::Count; ++c)
        m_table.setText(0, c, StaffCol::heading(c));
}

void StaffMaster::clearRow(int row)
{
    for (int c = 0; c < StaffCol::Count; ++c)
        m_table.setText(row, c, QString());
}

// Record and No get the row number, Source gets the record read; the two are equal in every call
// in this file.
void StaffMaster::showRecord(int row, int recordNumber)
{
    using namespace StaffCol;
    // Clearing first means a code outside 1..20 leaves both its cells empty instead of keeping
    // what the row held before.
    clearRow(row);
    const MasterRec rec = m_ctx.store.master(recordNumber);
    m_table.setText(row, Record, numberText(row));
    m_table.setText(row, No, numberText(row));
    m_table.setText(row, Id, nonZero(rec.id));
    m_table.setText(row, Name, rec.name);
    m_table.setText(row, Kana, rec.kana);
    m_table.setText(row, Sex, AppContext::SexName(rec.attr[0]));
    const std::pair<int, int> codes[] = {
        {Kyouka, rec.subjectCode}, {Shoku, rec.jobCode}, {Bunshou, rec.dutyCode}};
    for (const auto &[col, code] : codes) {
        // A code 0 or above 20, for example jobCode 25, shows nothing in either the code cell or
        // its name cell.
        if (code >= 1 && code <= kMaxCode) {
            m_table.setText(row, col, numberText(code));
            // The name column is always the one after its code column; codeName, setCode,
            // chooseCode and paste rely on that order.
            m_table.setText(row, col + 1, codeName(col, code));
        }
    }
    m_table.setText(row, Buntan, rec.dutyRole);
    m_table.setText(row, Appointed, rec.appointed);
    m_table.setText(row, Postal, rec.postalCode);
    m_table.setText(row, Address, rec.address);
    m_table.setText(row, Phone, rec.phone);
    const auto clubs = clubNumbers(rec);
    for (int s = 1; s <= kClubSlots; ++s)
        setClub(row, s, clubs[s - 1], true);
    for (int k = 0; k < AssignCount; ++k) {
        const TantouEntry &e = rec.assign[k];
        // Numbers of a free entry stay empty, so unused assignment columns can be hidden.
        const bool used = !e.isFree();
        m_table.setText(row, assign(k, ClassCode), CleanStr(e.classCode));
        m_table.setText(row, assign(k, Consecutive),
                        used ? numberText(e.consecutive) : nonZero(e.consecutive));
        m_table.setText(row, assign(k, Extra), e.extra);
        m_table.setText(row, assign(k, Subject), CleanStr(e.subject));
        m_table.setText(row, assign(k, Room), used ? numberText(e.room) : nonZero(e.room));
        m_table.setText(row, assign(k, Periods), used ? numberText(e.periods) : nonZero(e.periods));
    }
    // The total is recomputed from the Periods cells just written, not read from the record.
    refreshTotal(row);
    // Written last, after clearRow; MasterSave reads it to find whose hidden fields belong to this
    // row.
    m_table.setText(row, Source, numberText(recordNumber));
}

bool StaffMaster::MasterDisp(QString *error)
{
    Store &store = m_ctx.store;
    bool ok = true;
    // Only an empty file is initialised; a failure is reported but the rows are still shown.
    if (store.masterFile().byteSize() == 0 && !store.MasterInit()) {
        ok = false;
        if (error)
            *error = store.lastError();
    }
    // A count of 0 or less shows one row and one above kMasterRecords shows kMasterRecords; row 0
    // holds the headings.
    const int count = std::clamp(teacherCount(), 1, kMasterRecords);
    m_table.setRows(count + 1);
    setHeadings();
    for (int i = 1; i <= count; ++i)
        showRecord(i, i);
    m_changed = false;
    m_appending = false;
    return ok;
}

bool StaffMaster::MasterSave(QString *error)
{
    using namespace StaffCol;
    if (!editEnabled())
        return false;
    Store &store = m_ctx.store;
    // Read every record first: a row may come from a record that an earlier row overwrites.
    std::vector<MasterRec> stored(kMasterRecords + 1);
    for (int r = 1; r <= kMasterRecords; ++r)
        stored[r] = store.master(r);

    // Every record is built first and written in one go: all of them or, when a write fails,
    // none, and the grid stays marked as changed.
    std::map<int, MasterRec> records;
    const int last = std::min(lastRow(), kMasterRecords);
    for (int i = 1; i <= last; ++i) {
        // Rows whose Record is outside 1..kMasterRecords are skipped; if two rows name the same
        // record, the later row wins because the map entry is overwritten.
        const int r = number(i, Record);
        if (r < 1 || r > kMasterRecords)
            continue;
        MasterRec rec;
        // What the grid does not show belongs to the staff member, not to the position.
        const int source = number(i, Source);
        // A row without a valid Source, such as an inserted row, keeps the default hidden fields
        // of MasterRec.
        if (source >= 1 && source <= kMasterRecords) {
            rec.gradeDuty = stored[source].gradeDuty;
            rec.cardMemo = stored[source].cardMemo;
            rec.reserved2 = stored[source].reserved2;
        }
        rec.id = toInt16(number(i, Id));
        rec.name = CleanStr(m_table.text(i, Name).left(kNameChars));
        rec.kana = m_table.text(i, Kana);
        const QString sex = m_table.text(i, Sex);
        // Any text other than the two sex names stores 0.
        rec.attr[0] = sex == u"男"_s ? 1 : sex == u"女"_s ? 2 : 0;
        rec.jobCode = toInt16(number(i, Shoku));
        rec.subjectCode = toInt16(number(i, Kyouka));
        rec.dutyCode = toInt16(number(i, Bunshou));
        rec.dutyRole = m_table.text(i, Buntan).trimmed();
        rec.appointed = m_table.text(i, Appointed);
        rec.postalCode = m_table.text(i, Postal);
        rec.address = m_table.text(i, Address);
        rec.phone = m_table.text(i, Phone);
        // Club slots 1..3 go to attr[1..3]; attr[0] is the sex, attr[4] the weekly lessons, and
        // the fourth club is stored by setFourthClub.
        for (int s = 1; s <= 3; ++s)
            rec.attr[s] = toInt16(number(i, clubNumber(s)));
        setFourthClub(rec, number(i, Club4Number));
        std::array<int, AssignCount> periods{};
        for (int k = 0; k < AssignCount; ++k) {
            TantouEntry &e = rec.assign[k];
            e.classCode = m_table.text(i, assign(k, ClassCode));
            e.consecutive = toInt16(number(i, assign(k, Consecutive)));
            e.extra = m_table.text(i, assign(k, Extra));
            e.subject = m_table.text(i, assign(k, Subject));
            e.room = toInt16(number(i, assign(k, Room)));
            e.periods = toInt16(number(i, assign(k, Periods)));
            periods[k] = e.periods;
        }
        // The weekly figure is recomputed from the Periods cells, not taken from the Total cell.
        rec.attr[4] = toInt16(weeklyLessonsOf(periods));
        records[r] = rec;
    }
    // With a last row of 60, records 61..100 are written as default records in the same batch.
    for (int r = last + 1; r <= kMasterRecords; ++r)
        records[r] = MasterRec{};
    // On failure m_changed stays set and the Source column is left untouched.
    if (!store.writeMasterRecords(records)) {
        if (error)
            *error = store.lastError();
        return false;
    }
    m_changed = false;
    // Each row's record now holds its staff member.
    for (int i = 1; i <= last; ++i)
        m_table.setText(i, Source, m_table.text(i, Record));
    return true;
}

bool StaffMaster::initialise(QString *error)
{
    if (!editEnabled())
        return false;
    // The blank records are written explicitly, then MasterDisp reloads the grid from them.
    if (!m_ctx.store.MasterInit()) {
        if (error)
            *error = m_ctx.store.lastError();
        return false;
    }
    return MasterDisp(error);
}

// ---- staff numbers and the row count ----------------------------------------------------

void StaffMaster::IdAssign(int row)
{
    // Set even when no number is given, since this runs after every accepted text edit.
    m_changed = true;
    // Only a named row in range without a positive staff number gets one.
    if (row < 1 || row > lastRow() || CleanStr(m_table.text(row, StaffCol::Name)).isEmpty() ||
        number(row, StaffCol::Id) > 0)
        return;
    std::set<int> used;
    for (int i = 1; i <= lastRow(); ++i)
        used.insert(number(i, StaffCol::Id));
    // Smallest free number: with 1, 2 and 4 in use the row gets 3; when 1..TeacherCount are all
    // taken the cell stays as it was.
    for (int n = 1; n <= teacherCount(); ++n) {
        if (!used.count(n)) {
            m_table.setText(row, StaffCol::Id, numberText(n));
            return;
        }
    }
}

bool StaffMaster::setTeacherCount(int count, QString *error)
{
    // 0 means 70; other counts are clamped, so 150 becomes 100 and -5 becomes 1.
    count = count == 0 ? kDefaultTeacherCount : std::clamp(count, 1, kMasterRecords);
    // Taken before the resize so that only rows coming into view read their records; rows already
    // shown keep unsaved edits, and a smaller count reads nothing.
    const int shown = lastRow();
    m_ctx.settings.TeacherCount = count;
    m_table.setRows(count + 1);
    for (int i = shown + 1; i <= count; ++i)
        showRecord(i, i);
    // The count is already applied to the grid and settings when the file write fails.
    return IniWrite(m_ctx.settings, m_ctx.ProgDir, error);
}

bool StaffMaster::rowHasStaff(int row) const
{
    // Record, No and Source are always filled and Total is derived, so only the columns a person
    // can enter decide whether a row holds staff.
    for (int c = StaffCol::Id; c <= StaffCol::Club4Number; ++c) {
        if (c != StaffCol::Total && !m_table.text(row, c).trimmed().isEmpty())
            return true;
    }
    return false;
}

int StaffMaster::firstDroppedRow(int count) const
{
    count = count == 0 ? kDefaultTeacherCount : count;
    // The max keeps a negative count from starting the scan below row 1.
    for (int i = std::max(count + 1, 1); i <= lastRow(); ++i) {
        if (rowHasStaff(i))
            return i;
    }
    return 0;
}

// ---- row commands -----------------------------------------------------------------------

void StaffMaster::copyRow(int from, int to)
{
    // Column 0 is skipped because renumber rewrites it; Source moves with the row, so the staff
    // member's hidden fields follow on the next save.
    for (int c = 1; c < StaffCol::Count; ++c)
        m_table.setText(to, c, m_table.text(from, c));
}

void StaffMaster::renumber(bool recordsOnly)
{
    for (int i = 1; i <= lastRow(); ++i) {
        m_table.setText(i, StaffCol::Record, numberText(i));
        if (!recordsOnly)
            m_table.setText(i, StaffCol::No, numberText(i));
    }
}

bool StaffMaster::insertRow(int row, QString *message)
{
    if (!editEnabled() || row < 1 || row > lastRow())
        return false;
    // At kMasterRecords rows the grid cannot grow, and the shift below overwrites the last row, so
    // that row must be empty.
    if (lastRow() >= kMasterRecords) {
        // Master.Dat has 100 records: only an empty last row can make room.
        if (rowHasStaff(lastRow())) {
            if (message)
                *message =
                    u"職員は %1 人までです。最後の行が空いていないため、行を挿入できません。"_s.arg(
                        kMasterRecords);
            return false;
        }
    } else {
        QString error;
        // Rows after the current one shift down, so the new last row need not show its record.
        const int count = lastRow() + 1;
        m_ctx.settings.TeacherCount = count;
        m_table.setRows(count + 1);
        // A failed settings write only fills *message; the insert still goes ahead and returns
        // true.
        if (!IniWrite(m_ctx.settings, m_ctx.ProgDir, &error) && message)
            *message = error;
    }
    // Copying from the bottom up moves each row before it is overwritten.
    for (int r = lastRow(); r > row; --r)
        copyRow(r - 1, r);
    // Clearing also empties Source, so the new row saves with default hidden fields.
    clearRow(row);
    renumber(false);
    m_changed = true;
    return true;
}

bool StaffMaster::deleteRow(int row)
{
    if (!editEnabled() || row < 1 || row > lastRow())
        return false;
    // Rows below move up one and the freed last row is cleared; the row count is unchanged.
    for (int r = row; r < lastRow(); ++r)
        copyRow(r + 1, r);
    clearRow(lastRow());
    renumber(false);
    m_changed = true;
    return true;
}

void StaffMaster::rowsSorted()
{
    // Restores the row count to TeacherCount + 1 after the grid's own sort.
    m_table.setRows(teacherCount() + 1);
    // NO counts the rows as they now stand, as after an insert or a delete.
    renumber(false);
    m_changed = true;
}

// ---- cell edits -------------------------------------------------------------------------

QString StaffMaster::codeName(int codeCol, int value) const
{
    if (value < 1 || value > kMaxCode)
        return {};
    const SystemSettings &s = m_ctx.settings;
    switch (codeCol) {
    case StaffCol::Kyouka:
        // The lists are indexed by code 1..kListSize; entry 0 is never read here.
        return s.KyoukaList[value];
    case StaffCol::Shoku:
        return s.ShokumeiList[value];
    case StaffCol::Bunshou:
        return s.BunshouList[value];
    default:
        return {};
    }
}

void StaffMaster::setCode(int row, int codeCol, const QString &typed)
{
    int value = LeadingNumber(typed);
    QString text = typed;
    // Typing "2" then "5" gives "25", which is above 20, so the cell is emptied. A value below 1,
    // such as "0" or ".", keeps the typed text but gets no name.
    if (value > kMaxCode) {
        text.clear();
        value = 0;
    }
    m_table.setText(row, codeCol, text);
    m_table.setText(row, codeCol + 1, codeName(codeCol, value));
}

bool StaffMaster::codeKey(int row, int col, QChar key)
{
    if (!editEnabled() || !StaffCol::isCodeColumn(col) || row < 1 || row > lastRow())
        return false;
    // An input method may hand over full-width digits.
    const QString narrow = Narrow(QString(key));
    // Only a single ASCII digit or "." after narrowing is taken; any other key returns false for
    // the screen to handle.
    if (narrow.size() != 1 || !(narrow[0].isDigit() || narrow[0] == u'.') ||
        narrow[0].unicode() > 0x7F)
        return false;
    // The first key after a cell change replaces the cell, later keys append: "1" then "2" gives
    // "12"; a further "3" gives "123", which setCode empties.
    const QString typed = m_appending ? m_table.text(row, col) + narrow : narrow;
    m_appending = true;
    setCode(row, col, typed);
    // Only the subject and job codes trigger a staff number, not the duty code.
    if (col == StaffCol::Kyouka || col == StaffCol::Shoku)
        IdAssign(row);
    m_changed = true;
    return true;
}

bool StaffMaster::textEdited(int row, int col, const QString &previous, QString *message,
                             QString *notice)
{
    if (!editEnabled()) {
        // While protected the overlay's text is undone rather than kept.
        m_table.setText(row, col, previous);
        return false;
    }
    const QString refused = sjis::unencodableMessage(m_table.text(row, col));
    if (!refused.isEmpty()) {
        m_table.setText(row, col, previous);
        if (message)
            *message = refused;
        return false;
    }
    // Show what the record will hold: a text longer than its field is cut on saving.
    const QString stored = storedForm(col, m_table.text(row, col));
    if (stored != m_table.text(row, col)) {
        m_table.setText(row, col, stored);
        if (notice)
            *notice = u"「%1」は長すぎるため「%2」として記録します。"_s.arg(StaffCol::heading(col),
                                                                            stored);
    }
    // Runs after every accepted edit, so a row gets a staff number once it has a name.
    IdAssign(row);
    return true;
}

QString StaffMaster::storedForm(int col, const QString &text)
{
    using namespace StaffCol;
    int bytes = 0;
    QString cut = text;
    if (col == Name) {
        bytes = 14;
        cut = CleanStr(text.left(kNameChars));
    } else if (col == Kana) {
        bytes = 12;
    } else if (col == Buntan || col == Appointed) {
        bytes = 7;
    } else if (col == Postal) {
        bytes = 10;
    } else if (col == Phone) {
        bytes = 15;
    } else if (col == Address) {
        bytes = 40;
    } else if (col >= Assign && col <= LastAssign) {
        // The field index within the assignment group; Consecutive, Room and Periods get 0 bytes
        // and are returned unchanged.
        const int field = (col - Assign) % AssignWidth;
        bytes = field == ClassCode ? 4 : field == Subject ? 6 : field == Extra ? 2 : 0;
    }
    if (bytes == 0)
        return text;
    // Encoding to the field's bytes and decoding again shows exactly what the record will hold
    // after the cut.
    QString stored = sjis::decode(sjis::encodeField(cut, bytes));
    // Padding added by the field is dropped unless the typed text itself ended with a space.
    while (stored.endsWith(u' ') && !text.endsWith(u' '))
        stored.chop(1);
    return stored;
}

bool StaffMaster::chooseCode(int row, int col, int index)
{
    // A choice made in a name column is applied to the code column before it.
    const int codeCol = StaffCol::isCodeColumn(col) ? col : col - 1;
    // The row must carry a positive No; index 0 clears the code and its name.
    if (!editEnabled() || !StaffCol::isCodeColumn(codeCol) || row < 1 || row > lastRow() ||
        number(row, StaffCol::No) <= 0 || index < 0 || index > kMaxCode)
        return false;
    m_table.setText(row, codeCol, index > 0 ? numberText(index) : QString());
    m_table.setText(row, codeCol + 1, codeName(codeCol, index));
    m_changed = true;
    return true;
}

bool StaffMaster::chooseRole(int row, const QString &text)
{
    if (!editEnabled() || row < 1 || row > lastRow())
        return false;
    m_table.setText(row, StaffCol::Buntan, text);
    m_changed = true;
    return true;
}

void StaffMaster::setClub(int row, int slot, int club, bool keepWithoutName)
{
    if (club < 1 || club > kMaxClubNumber)
        club = 0;
    const QString name = m_ctx.BukatsuList.value(club);
    // A stored number stays even when the club list has no name for it; a choice or a paste
    // of a club the list does not name empties the club.
    if (name.isEmpty() && !keepWithoutName)
        club = 0;
    m_table.setText(row, StaffCol::clubName(slot), name);
    m_table.setText(row, StaffCol::clubNumber(slot), club > 0 ? numberText(club) : QString());
}

bool StaffMaster::chooseClub(int row, int col, int index)
{
    if (!editEnabled() || !StaffCol::isClubColumn(col) || row < 1 || row > lastRow())
        return false;
    // The slot is counted from Club1, so Club1 is slot 1.
    setClub(row, col - StaffCol::Club1 + 1, index, false);
    m_changed = true;
    return true;
}

bool StaffMaster::chooseSex(int row, int index)
{
    if (!editEnabled() || row < 1 || row > lastRow())
        return false;
    m_table.setText(row, StaffCol::Sex, AppContext::SexName(index));
    m_changed = true;
    return true;
}

void StaffMaster::refreshTotal(int row)
{
    std::array<int, StaffCol::AssignCount> periods{};
    for (int k = 0; k < StaffCol::AssignCount; ++k)
        periods[k] = number(row, StaffCol::assign(k, StaffCol::Periods));
    const int total = weeklyLessonsOf(periods);
    // A total of 0 leaves the cell empty.
    m_table.setText(row, StaffCol::Total, total > 0 ? numberText(total) : QString());
}

int StaffMaster::clubByName(const QString &name) const
{
    const QString wanted = CleanStr(name);
    if (wanted.isEmpty())
        return 0;
    // Entry 0 is skipped; the first exact match wins and an unknown name gives 0.
    for (int n = 1; n < m_ctx.BukatsuList.size(); ++n) {
        if (m_ctx.BukatsuList[n] == wanted)
            return n;
    }
    return 0;
}

// ---- clipboard --------------------------------------------------------------------------

bool StaffMaster::cut(const CellBlock &block)
{
    using namespace StaffCol;
    if (!editEnabled())
        return false;
    // The block is clipped to rows 1..lastRow and to columns Name..LastAssign, so columns before
    // Name are never emptied by a cut.
    const int top = std::max(block.top(), 1);
    const int bottom = std::min(block.bottom(), lastRow());
    const int left = std::max(block.left(), int(Name));
    const int right = std::min(block.right(), int(LastAssign));
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            m_table.setText(r, c, QString());
            if (isCodeColumn(c))
                m_table.setText(r, c + 1, QString());
            else if (isClubColumn(c))
                m_table.setText(r, clubNumber(c - Club1 + 1), QString());
        }
        // The total is refreshed for every row in the block, whether or not a Periods cell was
        // cut.
        refreshTotal(r);
    }
    m_changed = true;
    return true;
}

bool StaffMaster::paste(const PasteBuffer &buffer, QString *message)
{
    using namespace StaffCol;
    if (!editEnabled() || buffer.isEmpty())
        return false;
    const int top = std::max(buffer.firstRow(), 1);
    const int bottom = std::min(buffer.lastRow(), lastRow());
    const int left = std::max(buffer.firstCol(), int(Name));
    const int right = std::min(buffer.lastCol(), int(LastAssign));
    // The whole block is checked before any cell is written, so a refused paste leaves the grid
    // untouched.
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            // Blank cells are not checked because they are written as empty text.
            if (!buffer.has(r, c) || buffer.isBlank(r, c))
                continue;
            const QString refused = sjis::unencodableMessage(buffer.text(r, c));
            if (!refused.isEmpty()) {
                if (message)
                    *message = refused;
                return false;
            }
        }
    }
    for (int r = top; r <= bottom; ++r) {
        bool touched = false;
        for (int c = left; c <= right; ++c) {
            if (!buffer.has(r, c))
                continue;
            // A blank cell clears the grid cell; cells the buffer does not hold keep their text.
            m_table.setText(r, c, buffer.isBlank(r, c) ? QString() : buffer.text(r, c));
            touched = true;
        }
        if (!touched)
            continue;
        // Names of codes, club numbers and the total are derived, whatever was pasted there.
        for (const int codeCol : {Kyouka, Shoku, Bunshou}) {
            // The code pair is re-derived when the paste touches either cell, so pasting only a
            // name column replaces the pasted names with the names of the codes already there.
            if (codeCol + 1 < left || codeCol > right)
                continue;
            const int value = number(r, codeCol);
            const bool valid = value >= 1 && value <= kMaxCode;
            // A pasted "25" or text without a number leaves both the code and its name empty.
            m_table.setText(r, codeCol, valid ? numberText(value) : QString());
            m_table.setText(r, codeCol + 1, codeName(codeCol, valid ? value : 0));
        }
        for (int s = 1; s <= kClubSlots; ++s) {
            const int nameCol = clubName(s);
            const int numberCol = clubNumber(s);
            const bool hit =
                (nameCol >= left && nameCol <= right) || (numberCol >= left && numberCol <= right);
            // The club is looked up by the name cell, so a pasted number alone is replaced by the
            // number of that name, and an unknown name empties the slot.
            if (hit)
                setClub(r, s, clubByName(m_table.text(r, nameCol)), false);
        }
        refreshTotal(r);
    }
    m_changed = true;
    return true;
}

// ---- derived views ----------------------------------------------------------------------

int32_t StaffMaster::nameColor(int row) const
{
    const int code = number(row, StaffCol::Kyouka);
    // A row without a valid subject code keeps the default colour.
    if (code < 1 || code > kMaxCode)
        return 0;
    return m_ctx.settings.KyoukaColor[code];
}

bool StaffMaster::columnUnused(int col) const
{
    // Columns before ClubNumber1 are never reported unused, so they are never hidden this way.
    if (col < StaffCol::ClubNumber1)
        return false;
    for (int i = 1; i <= lastRow(); ++i) {
        if (!m_table.text(i, col).isEmpty())
            return false;
    }
    return true;
}

QString StaffMaster::tableTitle() const
{
    return NendoLabel(m_ctx.settings) + u' ' + m_ctx.settings.SchoolName + u"職員一覧表"_s;
}

void StaffMaster::shapePrintJob(PrintJob &job, const QList<double> &colUnits) const
{
    job.PrintTitle = tableTitle();
    job.HeadLines = 2;
    job.RowLines = 1;
    job.LastCol = StaffCol::LastAssign;
    job.LastRow = lastRow();
    job.PrintColWidth.clear();
    for (int c = 0; c <= job.LastCol; ++c)
        job.PrintColWidth.append(colUnits.value(c, 0));
}

void StaffMaster::fillPrintJob(PrintJob &job, int boundaryCol) const
{
    for (const int c : {1, 3, 6, 7, 9, 10, 11, 13, 14, 17})
        job.setColRule(c, Rule::Thick);
    // Row 0, the headings, is printed along with the body rows.
    for (int r = 0; r <= lastRow(); ++r) {
        for (int c = 0; c <= StaffCol::LastAssign; ++c)
            job.setPrintCell(r, c, m_table.text(r, c));
    }
    for (int r = 1; r <= lastRow(); ++r) {
        // Row 1 always gets a thick rule; with boundary values A, A, B the rules fall above rows 1
        // and 3.
        if (r == 1 || m_table.text(r, boundaryCol) != m_table.text(r - 1, boundaryCol))
            job.setRowRule(r, Rule::Thick);
    }
}

// ---- help frame and column kinds --------------------------------------------------------

StaffMaster::HelpList StaffMaster::helpListFor(int col)
{
    using namespace StaffCol;
    switch (col) {
    case Name:
    case Kana:
        return HelpLabel;
    case Sex:
        return List6;
    case Kyouka:
    case KyoukaName:
        return List1;
    case Shoku:
    case ShokuName:
        return List3;
    case Bunshou:
    case BunshouName:
        return List2;
    case Buntan:
        return List4;
    default:
        return isClubColumn(col) ? List5 : NoHelp;
    }
}

QStringList StaffMaster::helpListEntries(HelpList list) const
{
    const SystemSettings &s = m_ctx.settings;
    // The empty first entry makes entry n stand for code n, which is the index chooseCode,
    // chooseClub and chooseSex take.
    QStringList entries{QString()};
    auto numbered = [&entries](const std::array<QString, kListSize + 1> &names) {
        for (int n = 1; n <= kListSize; ++n)
            entries << RightByte(QString::number(n), 2) + names[n];
    };
    switch (list) {
    case List1:
        numbered(s.KyoukaList);
        break;
    case List2:
        numbered(s.BunshouList);
        break;
    case List3:
        numbered(s.ShokumeiList);
        break;
    case List4:
        // Four roles, an empty separator, then one label per class 1..kMaxClasses.
        entries << u"部長"_s << u"副部長"_s << u"主任"_s << u"副主任"_s << QString();
        for (int n = 1; n <= kMaxClasses; ++n)
            entries << RightByte(QString::number(n), 2) + u"組"_s;
        break;
    case List5:
        // Entry n is club n, so an unnamed club still takes its place as an empty entry.
        for (int n = 1; n <= kMaxClubNumber; ++n)
            entries << m_ctx.BukatsuList.value(n);
        break;
    case List6:
        entries << AppContext::SexName(1) << AppContext::SexName(2);
        break;
    case NoHelp:
    case HelpLabel:
        return {};
    }
    return entries;
}

QString StaffMaster::helpText(int col)
{
    if (col == StaffCol::Name)
        return u"ENTERキーを押せば、「教員名」の入力が出来ます。"_s;
    if (col == StaffCol::Kana)
        return u"ENTERキーを押せば、教員の「ﾌﾘｶﾅ」が入力出来ます。"_s;
    return {};
}

bool StaffMaster::typingOpensEditor(int col)
{
    using namespace StaffCol;
    // The range relies on the columns Buntan through Phone being adjacent in StaffCol's order.
    return col == Name || col == Kana || col == Sex || (col >= Buntan && col <= Phone);
}

bool StaffMaster::doubleClickOpensEditor(int col)
{
    using namespace StaffCol;
    return col == Name || col == Kana || (col >= Appointed && col <= Phone);
}

bool StaffMaster::deleteKeyCuts(int col)
{
    using namespace StaffCol;
    // The code-name columns are derived from the codes, so the delete key does not cut them.
    return col != KyoukaName && col != ShokuName && col != BunshouName;
}

bool StaffMaster::initiallyShown(int col)
{
    using namespace StaffCol;
    switch (col) {
    case Id:
    case Kana:
    case Kyouka:
    case Shoku:
    case Bunshou:
        return false;
    default:
        // Besides the five columns above, Appointed through Club4 start hidden.
        return col < Appointed || col > Club4;
    }
}

QStringList StaffMaster::teacherCountEntries()
{
    QStringList entries{QString()};
    // Entry 0 is empty, so entry n stands for n rows.
    for (int n = 1; n <= kMasterRecords; ++n)
        entries << RightByte(QString::number(n), 3);
    return entries;
}

QStringList StaffMaster::boundaryEntries()
{
    QStringList entries{StaffCol::heading(StaffCol::No)};
    for (int c = StaffCol::Id; c <= StaffCol::Club4; ++c)
        entries << StaffCol::heading(c);
    return entries;
}

} // namespace soranowa
