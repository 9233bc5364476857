/*
 * Retimes all the subtitles in one go, by snapping in-points to magnets, shifting or scaling, and
 * measures how far in-points lie from a magnet. ReadInMagnets checks the two analysis files by
 * size before reading them, and its table is the kind AlignToMagnets takes over as the engine's
 * own. The engine's tools change the document in memory first and end in SaveAfterBatch, which
 * writes it and then recomputes the tolerances from what the document holds by then. With no
 * subtitles they return true and write nothing.
 */
#include "timing/batch_tools.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "timing/magnet_search.h"
#include "timing/timing_engine.h"

namespace tle {
namespace {

// A plain decimal number: optional sign, digits with at most one point, optional exponent.
bool IsDecimalText(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++digits;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Empty text, a lone sign and a lone point fail here, while ".5" and "5." pass;
    // UsableConvertFactor relies on this when it looks at text[0].
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        if (i == start) return false;
    }
    return i == text.size();
}

std::optional<std::string> ReadAll(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Looks outwards from the in-point in steps of 3 points and returns the signed distance of the
// first magnet above 1, negative when it lies earlier. Distances are squeezed to fit 50: 24 stays
// 24, 30 becomes 28, and 99 becomes 74, then 50. Zero means either a magnet on the spot or none
// found.
int8_t ToleranceAt(const std::vector<uint8_t>& magnetsIn, Centis timeIn) {
    if (magnetsIn.empty()) return 0;
    const int64_t last = static_cast<int64_t>(magnetsIn.size()) - 1;
    for (int off = 0; off <= 99; off += 3) {
        int e = off;
        if (e > 50) e = e / 2 + 25;
        if (e > 25) e = e / 2 + 13;
        // At equal distance the earlier magnet wins.
        if (magnetsIn[static_cast<size_t>(std::clamp<int64_t>(int64_t{timeIn} - off, 0, last))] > 1) {
            return static_cast<int8_t>(-e);
        }
        if (magnetsIn[static_cast<size_t>(std::clamp<int64_t>(int64_t{timeIn} + off, 0, last))] > 1) {
            return static_cast<int8_t>(e);
        }
    }
    return 0;
}

// The same distance, scaled alike, to where a precise snap of the in-point lands (any distance up
// to 99 points; at equal distance the earlier onset; none for an in-point already next to one).
int8_t PreciseToleranceAt(const std::vector<uint8_t>& magnetsIn, Centis timeIn) {
    const int64_t off =
        PlacedSnap(magnetsIn, timeIn, int64_t{timeIn} - 99, int64_t{timeIn} + 99, true) - timeIn;
    int64_t e = std::llabs(off);
    if (e > 50) e = e / 2 + 25;
    if (e > 25) e = e / 2 + 13;
    return static_cast<int8_t>(off < 0 ? -e : e);
}

}  // namespace

Centis ScaledTime(Centis t, double factor) {
    // Formed with a 64-bit mantissa before truncating, so 1000 x 0.7 gives 699.
    const long double v = std::trunc(static_cast<long double>(t) * static_cast<long double>(factor));
    // Clamped before the cast, since converting a floating value outside the integer's range is
    // undefined.
    return static_cast<Centis>(std::clamp<long double>(v, INT32_MIN, INT32_MAX));
}

std::optional<double> UsableConvertFactor(const std::string& text, bool filesReady) {
    // The shape is checked first because from_chars stops quietly at the first character it can't
    // use, so "1.2x" would pass as 1.2.
    if (!filesReady || !IsDecimalText(text)) return std::nullopt;
    // Not strtod: the window sets the user's locale, whose decimal comma would cut "1.25" to 1.
    double f = 0;
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    if (std::from_chars(first, text.data() + text.size(), f).ec != std::errc()) return std::nullopt;
    if (!(f > 0.5 && f < 1.5) || f == 1.0) return std::nullopt;
    return f;
}

std::optional<std::string> CompanionPairProblem(const std::string& wsFileName, const std::string& aiFileName,
                                                std::optional<int64_t> mediaPoints, bool evenSizes) {
    // The longest film that can be opened runs 16777 s; the analysis adds no more than a margin.
    constexpr int64_t kLongestMediaPoints = 16777 * 100;
    constexpr int64_t kMargin = 1000;
    std::error_code ec;
    // The lambda leaves its failure in the shared ec, so the message must be built before the next
    // size is asked for.
    const auto size = [&](const std::string& path) -> std::optional<int64_t> {
        const auto s = std::filesystem::file_size(path, ec);
        if (ec) return std::nullopt;
        return static_cast<int64_t>(s);
    };
    const auto ws = size(wsFileName);
    if (!ws) return wsFileName + ": " + ec.message() + "; run analyse first";
    const auto ai = size(aiFileName);
    if (!ai) return aiFileName + ": " + ec.message() + "; run analyse first";
    if (*ws < 2 || (evenSizes && *ws % 2 != 0)) {
        return wsFileName + ": no usable waveform summary; run analyse again";
    }
    const int64_t points = *ws / 2;
    // Known media of 6000 points allows a summary of up to 7000. One of 8000 is refused, and the
    // message leaves the margin out: 80 s for 60 s.
    const int64_t longest = mediaPoints ? *mediaPoints + kMargin : kLongestMediaPoints + kMargin;
    if (points > longest) {
        return wsFileName + ": longer than the " + (mediaPoints ? "media" : "longest media") + " (" +
               std::to_string(points / 100) + " s for " + std::to_string((longest - kMargin) / 100) +
               " s); run analyse again";
    }
    // Both files hold two bytes a point, so a summary of 12000 bytes needs at least 12000 here; a
    // longer magnet file is accepted.
    if (*ai < points * 2) return aiFileName + ": shorter than the waveform summary; run analyse again";
    if (evenSizes && *ai % 2 != 0) return aiFileName + ": no usable magnet file; run analyse again";
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> ReadInMagnets(const std::string& wsFileName,
                                                  const std::string& aiFileName, std::string& error,
                                                  std::optional<int64_t> mediaPoints) {
    if (auto problem = CompanionPairProblem(wsFileName, aiFileName, mediaPoints, false)) {
        error = *problem;
        return std::nullopt;
    }
    const auto ws = ReadAll(wsFileName, error);
    if (!ws) return std::nullopt;
    const auto ai = ReadAll(aiFileName, error);
    if (!ai) return std::nullopt;
    const size_t n = ws->size() / 2;
    // Checked again on the bytes really read, as the file may have changed since its size was
    // taken; the loop below reads up to byte 2n - 2.
    if (ai->size() < 2 * n) {
        error = aiFileName + ": shorter than the waveform summary; analyse the media again";
        return std::nullopt;
    }
    // The 500 extra entries stay 0, which counts as no magnet, so points a little past the
    // summary's end still have an entry.
    std::vector<uint8_t> in(n + 500, 0);
    for (size_t k = 0; k < n; ++k)
        in[k] = static_cast<uint8_t>((*ai)[2 * k]);
    return in;
}

std::vector<TTolerance> ComputeTolerances(const std::vector<TSub>& subs,
                                          const std::vector<uint8_t>& magnetsIn, int mediaSeconds,
                                          int chartWidth, bool precise) {
    std::vector<TTolerance> out(subs.size());
    const int w = chartWidth - 32;
    for (size_t i = 0; i < subs.size(); ++i) {
        TTolerance& t = out[i];
        // The in-point is cut to whole seconds first: 1234 in 60 s of media gives 12 / 60 = 0.2,
        // which is column 100 on a chart 532 wide. A width of kNoChartWidth makes w 0 and so puts
        // every column at 0.
        t.Sit = mediaSeconds > 0 ? static_cast<double>(subs[i].TimeIn / 100) / mediaSeconds : 0.0;
        t.SitPixel = static_cast<int>(NearestEven(w * t.Sit));
        t.Toler =
            precise ? PreciseToleranceAt(magnetsIn, subs[i].TimeIn) : ToleranceAt(magnetsIn, subs[i].TimeIn);
    }
    return out;
}

void TimingEngine::ToleranceCreat() {
    m_timeline.Tolerances = ComputeTolerances(m_doc.Subs, m_magnets.In, m_place.Media.MediaSeconds,
                                              kNoChartWidth, m_magnets.Precise);
    m_change.Tolerances = true;
}

bool TimingEngine::SaveAfterBatch() {
    CreatSelAndInd();
    // A failed save marks the document dirty again so the new times still count as unsaved, but
    // not if LoadCount changed during Save, because the flag then belongs to another load.
    const uint64_t loads = m_doc.LoadCount;
    const bool ok = m_files.Save();
    if (!ok && m_doc.LoadCount == loads) m_doc.SubsDirty = true;
    ToleranceCreat();
    return ok;
}

// Every in-point to just after the start of the strongest speech onset near it; then the
// subtitles are kept apart by 5 points and at least the minimum length.
bool TimingEngine::AlignToMagnets(std::vector<uint8_t> magnetsIn) {
    m_magnets.In = std::move(magnetsIn);
    if (m_doc.Subs.empty()) return true;
    // The setting widens the search in steps of 10 points: 0 gives 10, 2 gives 30.
    const int range = 10 * m_settings.AutoAdjPosition + 10;
    const Centis m = MinDuration();
    std::vector<TSub>& subs = m_doc.Subs;
    for (TSub& s : subs) {
        const int64_t in = ShotPoint(SubtitleEnd::In, m_search.AiSeachMax(s.TimeIn, range), -1, false);
        // The out-point moves by the same shift, which keeps the duration until ShotPoint places
        // it. The new in-point must be stored first, as that call takes it as its reference.
        const int64_t shift = in - s.TimeIn;
        s.TimeIn = static_cast<Centis>(s.TimeIn + shift);
        s.TimeOut = static_cast<Centis>(ShotPoint(SubtitleEnd::Out, s.TimeOut + shift, s.TimeIn, false));
    }
    for (size_t i = 0; i + 1 < subs.size(); ++i)
        subs[i].TimeOut = std::min(subs[i].TimeOut, subs[i + 1].TimeIn - 5);
    // Runs forwards because each step may push the next in-point later. With a minimum of 100, an
    // in-point at 1000 followed by one at 1050 first has its out-point cut to 1045, then raised to
    // 1100, and the next in-point moves to 1105.
    for (size_t i = 0; i + 1 < subs.size(); ++i) {
        subs[i].TimeOut = std::max(subs[i].TimeOut, subs[i].TimeIn + m);
        subs[i + 1].TimeIn = std::max(subs[i + 1].TimeIn, subs[i].TimeOut + 5);
    }
    // The loop stops one short, so the last subtitle gets its minimum length here.
    subs.back().TimeOut = std::max(subs.back().TimeOut, subs.back().TimeIn + m);
    return SaveAfterBatch();
}

bool TimingEngine::ShiftLater(int64_t seconds) {
    return ShiftLaterCentis(seconds * 100);
}

bool TimingEngine::ShiftEarlier(int64_t seconds) {
    return ShiftEarlierCentis(seconds * 100);
}

bool TimingEngine::ShiftLaterCentis(int64_t centis) {
    const int64_t s = centis;
    if (s == 0 || m_doc.Subs.empty()) return true;
    for (TSub& sub : m_doc.Subs) {
        sub.TimeIn = static_cast<Centis>(sub.TimeIn + s);
        sub.TimeOut = static_cast<Centis>(sub.TimeOut + s);
    }
    return SaveAfterBatch();
}

bool TimingEngine::ShiftEarlierCentis(int64_t centis) {
    if (m_doc.Subs.empty()) return true;
    // Never before the media's start: the first subtitle stops at 0.
    const int64_t s = std::min<int64_t>(centis, m_doc.Subs.front().TimeIn);
    // With the first in-point at 300, a request for 500 moves everything by 300, so the spacing is
    // kept. If it is already at 0, nothing is written.
    if (s == 0) return true;
    for (TSub& sub : m_doc.Subs) {
        sub.TimeIn = static_cast<Centis>(sub.TimeIn - s);
        sub.TimeOut = static_cast<Centis>(sub.TimeOut - s);
    }
    return SaveAfterBatch();
}

bool TimingEngine::Scale(double factor) {
    if (m_doc.Subs.empty()) return true;
    // A factor of 3 acts as 2. Both ends are scaled from 0 and truncated separately, so a duration
    // can be a point off the exact product.
    const double f = std::max(std::min(factor, 2.0), 0.5);
    for (TSub& sub : m_doc.Subs) {
        sub.TimeIn = ScaledTime(sub.TimeIn, f);
        sub.TimeOut = ScaledTime(sub.TimeOut, f);
    }
    return SaveAfterBatch();
}

}  // namespace tle
