/*
 * Assigns proctors to the current exam's rooms and counts the proctors of each grade. For each
 * slot, KantokuAssign visits the grades and then their rooms in random orders from ProctorRandom.
 * For each used room that has no proctor yet, it picks among the free members of that grade with
 * the lowest load and writes the choice at once through Proctoring::writeRecord. writeRecord
 * refreshes the cache and the yearly total, so every later choice sees the loads that earlier ones
 * raised. All writes happen inside one Transaction, which is committed at the end.
 */
#include "proctor/ProctorAssign.h"

#include "data/Transaction.h"

#include "core/AppContext.h"
#include "data/TextUtil.h"
#include "proctor/Proctoring.h"

#include <algorithm>
#include <chrono>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

namespace {

// This is the most draws made when looking for a pool member with nothing else on that day.
constexpr int kPickTries = 400;

// A random order of 1..n, drawn the way the office program always did: a first number, then
// draws repeated until one not yet taken comes up.
QList<int> randomOrder(int n, ProctorRandom &random)
{
    QList<int> order;
    // A negative n returns here, before it could reach the size given to taken.
    if (n <= 0)
        return order;
    random.reseed();
    // Index 0 is not used, so a draw v in 1..n indexes its own flag.
    std::vector<bool> taken(size_t(n) + 1, false);
    // Draws that repeat a taken value are thrown away, so the loop ends only when every value has
    // come up. For n = 1 the first draw is 1.
    while (order.size() < n) {
        const int v = random.uniform(1, n);
        if (!taken[size_t(v)]) {
            taken[size_t(v)] = true;
            order << v;
        }
    }
    return order;
}

bool absentMark(const QString &cell)
{
    // 休 matches both 年休 and 代休, and also typed forms such as a bare 休.
    return cell.contains(u'休') || cell.contains(u"出張"_s) || cell.contains(u'×');
}

} // namespace

namespace {

uint64_t freshEntropy()
{
    std::random_device device;
    const auto now = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    // Mixes the steady clock count with two device draws, the first shifted up 32 bits.
    return now ^ (uint64_t(device()) << 32) ^ device();
}

} // namespace

ProctorRandom::ProctorRandom() : m_generator(freshEntropy()) {}

ProctorRandom::ProctorRandom(uint64_t seed) : m_generator(seed), m_seeded(true) {}

int ProctorRandom::uniform(int low, int high)
{
    // An empty or one-value range gives low without a draw, so a pool of one member gives index 0.
    if (high <= low)
        return low;
    return m_generator.between(low, high);
}

void ProctorRandom::reseed()
{
    // A seeded generator ignores reseed, so a seeded run repeats exactly.
    if (m_seeded)
        return;
    // Mixed into the state rather than replacing it, so fast consecutive calls still differ.
    m_generator.mix(freshEntropy());
}

bool servesGrade(const QString &gradeDuty, int grade)
{
    // Reads the byte of the duty text at position grade and tests its number. For example, a duty
    // whose bytes 1 and 3 hold digits above 0 serves grades 1 and 3. A grade outside 1..3 never
    // serves.
    return grade >= 1 && grade <= 3 && LeadingNumber(MidByte(gradeDuty, grade, 1)) > 0;
}

std::array<int, 4> KantokuNinzu(const Store &store)
{
    std::array<int, 4> counts{};
    // Records past kMasterRecords are not read, however large StaffCount is.
    const int teachers = std::min(store.index().StaffCount, kMasterRecords);
    for (int r = 1; r <= teachers; ++r) {
        const QString duty = store.master(r).gradeDuty;
        for (int g = 1; g <= 3; ++g)
            counts[g] += servesGrade(duty, g) ? 1 : 0;
    }
    return counts;
}

AssignResult KantokuAssign(Proctoring &book, const AssignOptions &options, ProctorRandom &random,
                           const std::function<void(int, const QString &)> &progress)
{
    AssignResult result;
    // KousaCode is the exam that ExamOpen set. A code outside 0..9 returns an empty result and
    // writes nothing.
    const int exam = book.KousaCode();
    if (exam < 0 || exam >= kExamCount)
        return result;
    // The whole assignment is one action: a write that fails leaves the table as it was.
    Transaction action(u"考査監督の自動割り当て (%1)"_s.arg(book.examName(exam)));
    // Every return after the transaction starts goes through this lambda. A failed commit reports
    // the error and sets assigned to 0, because none of the writes were kept.
    const auto finished = [&]() -> AssignResult {
        if (QString failure; !action.commit(&failure)) {
            result.writeError = failure;
            result.assigned = 0;
        }
        return result;
    };
    Store &store = book.context().store;
    // A fresh run first clears the current exam's room entries, so every used room can be filled
    // again.
    if (options.fresh)
        book.DataDelete(DeleteKind::Rooms);

    const ExamLayout &layout = book.exam();
    const std::array<int, 4> proctors = KantokuNinzu(store);
    // Only grades 1 and 2 are checked. The return still goes through finished, which commits
    // whatever the fresh clear wrote.
    if (proctors[1] < layout.RoomCount[1] || proctors[2] < layout.RoomCount[2]) {
        result.shortage = true;
        result.message = u"監督者数が、必要な人数に足りません。職員マスターで作成して下さい"_s;
        return finished();
    }

    struct Member
    {
        int id = 0;
        QString duty;
    };
    QList<Member> members;
    for (int r : book.proctorRecords()) {
        const int id = book.staffIdOfRecord(r);
        if (id >= 1)
            members.append({id, store.master(r).gradeDuty});
    }

    const int lastDay = layout.ExamDays;
    // Slots cover whole days, including periods past ExamPeriods. layout.used skips the slots that
    // the exam file marks unused.
    const int slotCount = layout.ExamDays * kSlotsPerDay;
    for (int k = 0; k < slotCount; ++k) {
        const int day = dayOfSlot(k);
        const int period = periodOfSlot(k);
        // Each slot gets a new random order of grades and of the rooms within them, so no room
        // always has first choice of members.
        for (int g : randomOrder(3, random)) {
            for (int c : randomOrder(layout.RoomCount[g], random)) {
                // Each grade has 20 room numbers, so grade 2, class 3 is room 23.
                const int room = (g - 1) * kRoomsPerGrade + c;
                if (!layout.used(room, k))
                    continue;
                const QString text = book.roomText(room);
                // Skips a room whose text is not in the room list, and a room that someone already
                // holds in this slot.
                if (book.DataCheck(text, k, 0) != 0)
                    continue;
                if (progress)
                    progress(
                        (k + 1) * 100 / kExamSlots,
                        u"第%1日目[%2時間目]の%3を決定しています..."_s.arg(day).arg(period).arg(
                            text));

                struct Candidate
                {
                    int load = 0;
                    int id = 0;
                };
                std::vector<Candidate> candidates;
                int ofGrade = 0;
                int freeOfGrade = 0;
                for (const Member &m : members) {
                    if (!servesGrade(m.duty, g))
                        continue;
                    ++ofGrade;
                    const KantokuRec rec = book.record(m.id);
                    const auto &cells = rec.exam[exam].cell;
                    // A member who already has anything in this slot, a room or a mark, is not
                    // free.
                    if (!cells[k].isEmpty())
                        continue;
                    ++freeOfGrade;
                    // With sameClass on, a member who already has this room in any slot of this
                    // exam is passed over.
                    if (options.sameClass &&
                        std::find(cells.begin(), cells.end(), text) != cells.end())
                        continue;
                    // A member away for the whole last day counts one duty less.
                    bool awayLastDay = true;
                    for (int p = 1; p <= layout.ExamPeriods; ++p)
                        awayLastDay = awayLastDay && absentMark(cells[slotOf(lastDay, p)]);
                    // Load is the yearly total plus the duty being placed. For example, a total of
                    // 4 gives 5, or 4 when every exam period of the last day holds an absence
                    // mark.
                    candidates.push_back({rec.total + 1 - (awayLastDay ? 1 : 0), m.id});
                }
                if (candidates.empty()) {
                    UnfilledRoom u;
                    u.k = k;
                    u.room = room;
                    u.text = text;
                    u.message = u"監督をする先生がいません\n第%1日\n%2%3限の%4"_s.arg(day)
                                    .arg(layout.dates[day])
                                    .arg(period)
                                    .arg(text);
                    // The reason names the filter that emptied the list: no one serves the grade,
                    // no one of the grade is free in this slot, or every free member already had
                    // this room.
                    if (ofGrade == 0)
                        u.reason = u"%1年の監督をする職員がいません"_s.arg(g);
                    else if (freeOfGrade == 0)
                        u.reason =
                            u"%1年の監督者 %2 人はこの時間すべて監督・年休などで空いていません"_s
                                .arg(g)
                                .arg(ofGrade);
                    else
                        u.reason =
                            u"この時間に空いている%1年の監督者 %2 人は、"
                            u"この考査で既に%3を監督しています (同じクラスを監督しない)"_s.arg(g)
                                .arg(freeOfGrade)
                                .arg(text);
                    result.unfilled << u;
                    continue;
                }
                // Sorting puts the lowest load first. Ties within that load are broken by the
                // random draw below, not by staff number.
                std::sort(candidates.begin(), candidates.end(), [](const auto &a, const auto &b) {
                    return a.load != b.load ? a.load < b.load : a.id < b.id;
                });
                std::vector<int> pool;
                for (const Candidate &cand : candidates) {
                    if (cand.load == candidates.front().load)
                        pool.push_back(cand.id);
                }
                random.reseed();
                std::vector<bool> busy;
                // A member is busy when any exam period of that day already holds something.
                for (int id : pool)
                    busy.push_back(book.busyCells(book.record(id), day) > 0);
                size_t pick = 0;
                // If every draw lands on a busy member, the last draw stands. For example, a pool
                // whose only member is busy still gets that member.
                for (int attempt = 0; attempt < kPickTries; ++attempt) {
                    pick = size_t(random.uniform(0, int(pool.size()) - 1));
                    if (!busy[pick])
                        break;
                }
                const int chosen = pool[pick];
                // The record is read again through the cache so the other cells are kept.
                // writeRecord then works out count and total again, and the next candidate loop
                // sees them.
                KantokuRec rec = book.record(chosen);
                rec.exam[exam].cell[k] = cellText(text);
                // assigned counts only successful writes. A failed write leaves the room without a
                // proctor and adds no entry to unfilled.
                if (book.writeRecord(chosen, rec))
                    ++result.assigned;
            }
        }
    }
    return finished();
}

} // namespace soranowa
