/*
 * Draws a run of samples as an opaque picture and saves it as a PNG. Each column covers its own
 * share of the samples and shows their extremes as a bar, with their RMS as a brighter bar inside
 * it. Later strokes overwrite earlier ones, so the order of drawing is the layering.
 */
#include "artgen/ArtWaveform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "artgen/ArtSound.h"
#include "render/Image.h"

namespace artgen {

bool writeWaveform(const std::string& pngFile, const std::vector<float>& samples, int width, int height,
                   std::string& error) {
    if (width < 2 || height < 8 || samples.empty()) {
        error = "nothing to draw";
        return false;
    }
    std::vector<uint8_t> px(size_t(width) * size_t(height) * 4, 0);
    // Dropping points outside the picture lets samples beyond full scale run off the edge instead
    // of writing past the buffer.
    auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = &px[(size_t(y) * size_t(width) + size_t(x)) * 4];
        p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) put(x, y, 18, 20, 28);
    int mid = height / 2;
    // At height 200, mid is 100 and half is 99, so a sample of 1.0 lands on row 1 and -1.0 on row
    // 199.
    double half = (height - 2) / 2.0;
    double ceiling = std::pow(10.0, kTruePeakCeiling / 20);
    for (int x = 0; x < width; ++x) {
        put(x, mid, 70, 74, 90);
        put(x, mid - int(std::lround(ceiling * half)), 150, 40, 40);
        put(x, mid + int(std::lround(ceiling * half)), 150, 40, 40);
        // With 1000 samples and 800 columns, column 3 takes samples 3 and 4. With fewer samples
        // than columns, the max still gives each column one.
        size_t from = samples.size() * size_t(x) / size_t(width);
        size_t to = std::max(from + 1, samples.size() * size_t(x + 1) / size_t(width));
        float lo = 0, hi = 0;
        double sum = 0;
        for (size_t i = from; i < to && i < samples.size(); ++i) {
            lo = std::min(lo, samples[i]);
            hi = std::max(hi, samples[i]);
            sum += double(samples[i]) * samples[i];
        }
        double rms = std::sqrt(sum / double(to - from));
        int top = mid - int(std::lround(hi * half)), bottom = mid - int(std::lround(lo * half));
        for (int y = top; y <= bottom; ++y) put(x, y, 90, 190, 210);
        int r = int(std::lround(rms * half));
        for (int y = mid - r; y <= mid + r; ++y) put(x, y, 200, 240, 250);
    }
    if (!qv::writePng(pngFile, width, height, px.data())) {
        error = "cannot write " + pngFile;
        return false;
    }
    return true;
}

}  // namespace artgen
