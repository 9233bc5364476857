// Cepstra and loudness every 20 ms, the same way for the film's sound and for synthesised speech:
// the sound is brought down to 8 to 16 kHz, each 25 ms is windowed, its power spectrum gathered
// into 24 mel bands from 100 Hz to 3.8 kHz, and the bands' logarithms turned into 12 cepstra.
// Each frame also keeps its band levels and how periodic it is at a voice's pitch, and at which.
#include "audio/speech_features.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <thread>

namespace tle {
namespace {

constexpr int kBands = kFeatureBands;
constexpr double kLowestPitchHz = 80, kHighestPitchHz = 400;
constexpr int kMaxWindow = 512;  // samples in 25 ms at the highest decimated rate (under 16 kHz)
constexpr double kLowHz = 100;
constexpr double kHighHz = 3800;
constexpr int64_t kChunkFrames = 500;       // ten seconds at a time
constexpr int64_t kParallelFrames = 30000;  // ten minutes: worth a second thread

// Reads COUNT mono samples from sample FIRST into DEST, zeros outside the sound.
using MonoReader = std::function<void(int64_t first, size_t count, float* dest)>;

double Mel(double hz) {
    return 2595.0 * std::log10(1.0 + hz / 700.0);
}
double Hz(double mel) {
    return 700.0 * (std::pow(10.0, mel / 2595.0) - 1.0);
}

// Everything a frame needs that depends only on the rates.
class FrameMaker {
public:
    explicit FrameMaker(int rate) : m_factor(std::max(1, rate / 8000)), m_rate(double(rate) / m_factor) {
        MakeFilter();
        m_window = std::max(64, int(std::lround(0.025 * m_rate)));
        m_fft = 256;
        while (m_fft < m_window)
            m_fft *= 2;
        for (int i = 0; i < m_window; ++i)
            m_hamming.push_back(float(0.54 - 0.46 * std::cos(2 * M_PI * i / (m_window - 1))));
        MakeBands();
        m_lagMin = std::max(2, int(m_rate / kHighestPitchHz));
        m_lagMax = std::min(m_window - m_window / 4, int(std::lround(m_rate / kLowestPitchHz)));
        for (int k = 1; k <= kCepstra; ++k)
            for (int m = 0; m < kBands; ++m)
                m_dct.push_back(float(std::cos(M_PI * k * (m + 0.5) / kBands) * std::sqrt(2.0 / kBands)));
        for (int i = 0; i < m_fft / 2; ++i)
            m_twiddle.push_back(std::polar(1.0f, float(-2 * M_PI * i / m_fft)));
    }

    // The decimated sample a frame is centred on, and how many input samples reach each side.
    int64_t Centre(int64_t frame) const {
        return std::llround(double(frame) * m_rate * kFeatureHopMs / 1000.0);
    }
    int Window() const { return m_window; }
    int Factor() const { return m_factor; }
    int Reach() const { return int(m_filter.size()) / 2; }

    // Samples [J0, J1) of the decimated sound from the input that READ gives.
    void Decimate(const MonoReader& read, int64_t j0, int64_t j1, std::vector<float>& in,
                  std::vector<float>& out) const {
        const int64_t reach = Reach();
        const int64_t first = j0 * m_factor - reach;
        const int64_t count = (j1 - j0 - 1) * m_factor + 2 * reach + 1;
        in.resize(size_t(std::max<int64_t>(count, 0)));
        read(first, in.size(), in.data());
        out.resize(size_t(j1 - j0));
        const size_t taps = m_filter.size();
        for (int64_t j = 0; j < j1 - j0; ++j) {
            const float* x = in.data() + j * m_factor;
            float sum = 0;
            for (size_t t = 0; t < taps; ++t)
                sum += x[t] * m_filter[t];
            out[size_t(j)] = sum;
        }
    }

    // The cepstra, loudness, band levels and voicing of the window of decimated samples X (Window()
    // of them).
    void Frame(const float* x, float* cep, float& db, float* levels, float& voicing, float& period,
               std::vector<std::complex<float>>& work, std::vector<float>& centred) const {
        work.assign(size_t(m_fft), {0.0f, 0.0f});
        float mean = 0;
        for (int i = 0; i < m_window; ++i)
            mean += x[i];
        mean /= float(m_window);
        centred.resize(size_t(m_window));
        for (int i = 0; i < m_window; ++i)
            centred[size_t(i)] = x[i] - mean;
        int lag = 0;
        voicing = Voicing(centred.data(), lag);
        period = float(1000.0 * lag / m_rate);
        for (int i = 0; i < m_window; ++i)
            work[size_t(i)] = {(x[i] - mean) * m_hamming[size_t(i)], 0.0f};
        Fft(work);
        float bands[kBands] = {};
        double total = 0;
        for (const Weight& w : m_weights) {
            const float power = std::norm(work[size_t(w.bin)]);
            bands[w.band] += w.weight * power;
        }
        for (int m = 0; m < kBands; ++m)
            total += bands[m];
        // The loudness is that of a full-scale sine at 0 dB minus 96, so silence sits near 0 dB.
        db = float(
            std::max(0.0, 10.0 * std::log10(total / (double(m_window) * m_window) * 4.0 + 1e-12) + 96.0));
        float logs[kBands];
        for (int m = 0; m < kBands; ++m) {
            logs[m] = std::log(bands[m] / float(m_window) + 1.0f);
            levels[m] = float(std::max(
                0.0, 10.0 * std::log10(bands[m] / (double(m_window) * m_window) * 4.0 + 1e-12) + 96.0));
        }
        for (int k = 0; k < kFeatureStride; ++k)
            cep[k] = 0;
        for (int k = 0; k < kCepstra; ++k) {
            float c = 0;
            for (int m = 0; m < kBands; ++m)
                c += m_dct[size_t(k * kBands + m)] * logs[m];
            cep[k] = c;
        }
    }

private:
    // The strongest normalised autocorrelation of the window at a voice's pitch lags.
    float Voicing(const float* x, int& bestLag) const {
        const int n = m_window;
        if (n > kMaxWindow) return 0.0f;
        // Energies of the window's first and last parts from running sums of the squares.
        double squares[kMaxWindow + 1];
        squares[0] = 0;
        for (int i = 0; i < n; ++i)
            squares[i + 1] = squares[i] + double(x[i]) * x[i];
        if (squares[n] <= double(n) * 4.0) return 0.0f;  // below about 2 LSB: nothing to hear
        float best = 0;
        for (int lag = m_lagMin; lag <= m_lagMax; ++lag) {
            const int m = n - lag;
            // Eight sums side by side, which the compiler turns into vector arithmetic.
            float part[8] = {};
            int i = 0;
            for (; i + 8 <= m; i += 8)
                for (int j = 0; j < 8; ++j)
                    part[j] += x[i + j] * x[i + j + lag];
            float r = 0;
            for (; i < m; ++i)
                r += x[i] * x[i + lag];
            for (const float p : part)
                r += p;
            const double a = squares[m], b = squares[n] - squares[lag];
            if (r <= 0 || a <= 0 || b <= 0) continue;
            const float c = float(r / std::sqrt(a * b));
            if (c > best) {
                best = c;
                bestLag = lag;
            }
        }
        return std::min(best, 1.0f);
    }

    struct Weight {
        int bin;
        int band;
        float weight;
    };

    // A windowed sinc below 0.45 of the decimated rate.
    void MakeFilter() {
        if (m_factor == 1) {
            m_filter = {1.0f};
            return;
        }
        const int half = 4 * m_factor;
        const double cutoff = 0.45 / m_factor;  // of the input rate
        double sum = 0;
        for (int i = -half; i <= half; ++i) {
            const double sinc = i == 0 ? 2 * cutoff : std::sin(2 * M_PI * cutoff * i) / (M_PI * i);
            const double blackman =
                0.42 + 0.5 * std::cos(M_PI * i / (half + 1)) + 0.08 * std::cos(2 * M_PI * i / (half + 1));
            m_filter.push_back(float(sinc * blackman));
            sum += sinc * blackman;
        }
        for (float& f : m_filter)
            f = float(f / sum);
    }

    void MakeBands() {
        const double top = std::min(kHighHz, 0.48 * m_rate);
        const double lo = Mel(kLowHz), hi = Mel(top);
        std::vector<double> edges;
        for (int m = 0; m < kBands + 2; ++m)
            edges.push_back(Hz(lo + (hi - lo) * m / (kBands + 1)));
        for (int bin = 1; bin < m_fft / 2; ++bin) {
            const double f = bin * m_rate / m_fft;
            for (int m = 0; m < kBands; ++m) {
                const double a = edges[size_t(m)], b = edges[size_t(m + 1)], c = edges[size_t(m + 2)];
                double w = 0;
                if (f > a && f <= b) w = (f - a) / (b - a);
                if (f > b && f < c) w = (c - f) / (c - b);
                if (w > 0) m_weights.push_back({bin, m, float(w)});
            }
        }
    }

    void Fft(std::vector<std::complex<float>>& a) const {
        const size_t n = a.size();
        for (size_t i = 1, j = 0; i < n; ++i) {
            size_t bit = n >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j) std::swap(a[i], a[j]);
        }
        for (size_t len = 2; len <= n; len <<= 1) {
            const size_t step = n / len;
            for (size_t i = 0; i < n; i += len) {
                for (size_t k = 0; k < len / 2; ++k) {
                    const std::complex<float> u = a[i + k];
                    const std::complex<float> v = a[i + k + len / 2] * m_twiddle[k * step];
                    a[i + k] = u + v;
                    a[i + k + len / 2] = u - v;
                }
            }
        }
    }

    int m_factor;
    double m_rate;  // of the decimated sound
    int m_window = 0;
    int m_fft = 0;
    int m_lagMin = 0, m_lagMax = 0;
    std::vector<float> m_filter;
    std::vector<float> m_hamming;
    std::vector<Weight> m_weights;
    std::vector<float> m_dct;
    std::vector<std::complex<float>> m_twiddle;
};

// Frames [FROM, TO) of OUT (frame k of OUT being frame FIRST + k of the sound).
void MeasureFrames(const FrameMaker& maker, const MonoReader& read, int64_t first, int64_t from, int64_t to,
                   SpeechFeatures& out) {
    std::vector<float> in, decimated;
    std::vector<std::complex<float>> work;
    std::vector<float> centred;
    const int half = maker.Window() / 2;
    for (int64_t k0 = from; k0 < to; k0 += kChunkFrames) {
        const int64_t k1 = std::min(to, k0 + kChunkFrames);
        const int64_t j0 = maker.Centre(first + k0) - half;
        const int64_t j1 = maker.Centre(first + k1 - 1) - half + maker.Window();
        maker.Decimate(read, j0, j1, in, decimated);
        for (int64_t k = k0; k < k1; ++k) {
            const int64_t at = maker.Centre(first + k) - half - j0;
            maker.Frame(decimated.data() + at, out.cep.data() + size_t(k) * kFeatureStride, out.db[size_t(k)],
                        out.bands.data() + size_t(k) * kBands, out.voicing[size_t(k)], out.pitch[size_t(k)],
                        work, centred);
        }
    }
}

SpeechFeatures Measure(const MonoReader& read, int rate, int64_t first, int64_t frames) {
    SpeechFeatures out;
    if (frames <= 0 || rate < 100) return out;
    const FrameMaker maker(rate);
    out.cep.assign(size_t(frames) * kFeatureStride, 0.0f);
    out.db.assign(size_t(frames), 0.0f);
    out.bands.assign(size_t(frames) * kBands, 0.0f);
    out.voicing.assign(size_t(frames), 0.0f);
    out.pitch.assign(size_t(frames), 0.0f);
    if (frames < kParallelFrames) {
        MeasureFrames(maker, read, first, 0, frames, out);
        return out;
    }
    const int64_t half = frames / 2;
    std::thread helper([&] { MeasureFrames(maker, read, first, half, frames, out); });
    MeasureFrames(maker, read, first, 0, half, out);
    helper.join();
    return out;
}

}  // namespace

SpeechFeatures FeaturesOfSamples(const int16_t* mono, size_t count, int rate) {
    const MonoReader read = [&](int64_t from, size_t n, float* dest) {
        for (size_t i = 0; i < n; ++i) {
            const int64_t at = from + int64_t(i);
            dest[i] = at >= 0 && at < int64_t(count) ? float(mono[at]) : 0.0f;
        }
    };
    const int64_t frames = rate > 0 ? int64_t(count) * 1000 / (int64_t(rate) * kFeatureHopMs) + 1 : 0;
    return Measure(read, rate, 0, frames);
}

SpeechFeatures FeaturesOfSound(const FrameReader& read, int channels, int rate, size_t soundFrames,
                               int64_t firstFrame, int64_t frames) {
    channels = std::max(channels, 1);
    const MonoReader mono = [&](int64_t from, size_t n, float* dest) {
        std::fill(dest, dest + n, 0.0f);
        const int64_t lo = std::max<int64_t>(from, 0);
        const int64_t hi = std::min<int64_t>(from + int64_t(n), int64_t(soundFrames));
        if (lo >= hi) return;
        std::vector<int16_t> buffer(size_t(hi - lo) * size_t(channels));
        const int64_t got =
            std::clamp<int64_t>(int64_t(read(lo, size_t(hi - lo), buffer.data())), 0, hi - lo);
        for (int64_t i = 0; i < got; ++i) {
            int v = 0;
            for (int c = 0; c < channels; ++c)
                v += buffer[size_t(i * channels + c)];
            dest[lo - from + i] = float(v) / float(channels);
        }
    };
    return Measure(mono, rate, firstFrame, frames);
}

}  // namespace tle
