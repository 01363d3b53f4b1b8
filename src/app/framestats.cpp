/*
 * Times the frames of one window over a fixed period and logs the figures as a single line. Two
 * timers set in the constructor open and close the period; in between, separate handlers gather
 * frame swaps, animation ticks and the list's position. Swaps are recorded on the thread that
 * emits them, so m_mutex covers the swap times and the recording flag, while the hold times and
 * the travel stay on the object's own thread. recordTick() notes a possible hold, and followList()
 * takes it back when a frame follows.
 */
#include "framestats.h"

#include <QDebug>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace {

// The steady clock never goes back, so intervals stay right even if the system time is changed
// during the measure.
qint64 wallNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Counts the CPU time of all the process's threads together, so it can grow faster than wallNs().
qint64 processCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The process's resident memory, from the kernel's status of it.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line "VmRSS:   204800 kB" loses its six-character label, gives 204800, and becomes 200
        // MiB.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toDouble() / 1024;
    }
    return 0;
}

} // namespace

// Call once the engine has loaded its scene: without a root object nothing is attached.
// "2000,10000" means two seconds of warm-up and ten of measure.
void FrameStats::attachIfRequested(const QQmlApplicationEngine &engine)
{
    const QByteArray setting = qgetenv("KOLVEN_FRAME_STATS");
    if (setting.isEmpty() || engine.rootObjects().isEmpty())
        return;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    const QList<QByteArray> parts = setting.split(',');
    if (!window || parts.size() != 2)
        return;
    // The window becomes the parent and deletes the object with itself.
    new FrameStats(window, parts.at(0).toInt(), parts.at(1).toInt());
}

FrameStats::FrameStats(QQuickWindow *window, int warmUpMs, int measureMs)
    : QObject(window)
{
    // A direct connection takes the time at the swap itself; a queued one would take it when the
    // main thread got round to it.
    connect(window, &QQuickWindow::frameSwapped, this, &FrameStats::recordSwap,
            Qt::DirectConnection);
    m_list = window->findChild<QObject *>(QStringLiteral("scrollingList"));
    connect(window, &QQuickWindow::afterAnimating, this, &FrameStats::followList);
    // The list's beat changes at every tick of the animations while it travels.
    if (m_list)
        QQmlProperty(m_list, QStringLiteral("_beat"))
            .connectNotifySignal(this, metaObject()->indexOfMethod("recordTick()"));
    // Both delays count from here: with 2000 and 10000, start() runs at 2 s and stop() at 12 s.
    QTimer::singleShot(warmUpMs, this, &FrameStats::start);
    QTimer::singleShot(warmUpMs + measureMs, this, &FrameStats::stop);
}

void FrameStats::start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_swapTimesNs.clear();
    // Room made in advance keeps the vector from reallocating between frames while the measure
    // runs.
    m_swapTimesNs.reserve(100000);
    m_holdTimesNs.clear();
    m_tickOffset = -1;
    m_lastTickHeld = false;
    m_startNs = wallNs();
    m_cpuStartNs = processCpuNs();
    m_rowsTravelled = 0;
    // A negative offset means no frame has been followed yet, so the first one only sets the
    // starting point.
    m_lastOffset = -1;
    m_recording = true;
}

void FrameStats::stop()
{
    QVector<qint64> swaps;
    // Both clocks are read before the lock and the sums, which therefore don't count in the
    // figures.
    const qint64 endNs = wallNs();
    const qint64 cpuNs = processCpuNs() - m_cpuStartNs;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_recording = false;
        // Swapping the vectors is immediate, so the render thread hardly waits for the lock.
        swaps.swap(m_swapTimesNs);
    }
    const double msPerRow =
        m_rowsTravelled > 0 ? double(m_lastFollowNs - m_firstFollowNs) / 1e6 / m_rowsTravelled : 0;
    // The two lists were filled separately, so they must be sorted together before intervals are
    // taken between neighbours.
    QVector<qint64> shown = swaps + m_holdTimesNs;
    std::sort(shown.begin(), shown.end());
    qint64 longestNs = 0;
    int over33 = 0;
    // The first interval runs from the start of the measure. With pictures at 16, 50 and 66 ms
    // after it, the intervals are 16, 34 and 16: the longest is 34 and one is over 33.
    qint64 previous = m_startNs;
    for (qint64 swap : qAsConst(shown)) {
        longestNs = std::max(longestNs, swap - previous);
        over33 += (swap - previous) > 33000000 ? 1 : 0;
        previous = swap;
    }
    const double seconds = double(endNs - m_startNs) / 1e9;
    const int frames = swaps.size();
    qDebug().noquote() << QStringLiteral(
                              "Frame stats: frames %1 seconds %2 fps %3 longest interval ms %4 "
                              "intervals over 33 ms %5 cpu ms per frame %6 ms per row %7 "
                              "resident MiB %8 row textures MiB %9 whole-pixel holds %10")
                              .arg(frames)
                              .arg(seconds, 0, 'f', 2)
                              .arg(frames / seconds, 0, 'f', 1)
                              .arg(double(longestNs) / 1e6, 0, 'f', 1)
                              .arg(over33)
                              .arg(frames ? double(cpuNs) / 1e6 / frames : 0.0, 0, 'f', 2)
                              .arg(msPerRow, 0, 'f', 1)
                              .arg(residentMiB(), 0, 'f', 1)
                              .arg(rowTexturesMiB(), 0, 'f', 1)
                              .arg(m_holdTimesNs.size());
}

void FrameStats::followList()
{
    // A frame is drawn after all: the last tick was no hold.
    if (m_lastTickHeld) {
        // The flag is set only along with an appended time, and start() clears both, so there is
        // an entry to remove here.
        m_holdTimesNs.removeLast();
        m_lastTickHeld = false;
    }
    if (!m_list || !m_recording)
        return;
    const double rowHeight = m_list->property("listRowHeight").toDouble();
    if (rowHeight <= 0)
        return;
    // The list counts its rows from its origin and goes back by a lap of
    // its rows at each wrap.
    const double offset =
        m_list->property("contentY").toDouble() - m_list->property("originY").toDouble();
    const double lap = m_list->property("lapRows").toInt() * rowHeight;
    const qint64 now = wallNs();
    if (m_lastOffset >= 0) {
        double moved = offset - m_lastOffset;
        // With rows of 40 pixels and a lap of 10 rows, going from 390 to 6 gives -384, plus 400 is
        // 16 pixels, or 0.4 row.
        if (moved < 0)
            moved += lap;
        if (moved > 0)
            m_rowsTravelled += moved / rowHeight;
    } else {
        m_firstFollowNs = now;
    }
    m_lastFollowNs = now;
    m_lastOffset = offset;
}

// A tick that finds the list on the pixel where the previous one left it,
// and after which no frame is drawn, is a hold.
void FrameStats::recordTick()
{
    if (!m_list || !m_recording)
        return;
    const double offset =
        m_list->property("contentY").toDouble() - m_list->property("originY").toDouble();
    // Holds in a row all stay in the list, since a frame takes back only the latest one.
    m_lastTickHeld = offset == m_tickOffset;
    if (m_lastTickHeld)
        m_holdTimesNs.append(wallNs());
    m_tickOffset = offset;
}

// A row drawn into a texture of its own holds four bytes a pixel.
double FrameStats::rowTexturesMiB() const
{
    auto *list = qobject_cast<QQuickItem *>(m_list.data());
    auto *rows = list ? list->property("contentItem").value<QQuickItem *>() : nullptr;
    if (!rows)
        return 0;
    double bytes = 0;
    for (QQuickItem *row : rows->childItems()) {
        // Sizes are rounded up to whole pixels: a row of 800 by 40.5 counts 800 x 41 x 4 = 131200
        // bytes.
        if (row->property("textured").toBool())
            bytes += std::ceil(row->width()) * std::ceil(row->height()) * 4;
    }
    return bytes / (1024 * 1024);
}

void FrameStats::recordSwap()
{
    // The time is read before the lock, so a wait for the mutex doesn't delay it.
    const qint64 now = wallNs();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_recording)
        m_swapTimesNs.append(now);
}
