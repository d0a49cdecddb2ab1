/*
 * Reduces a float picture to 8-bit indices and a 256-entry colour table, in which entry 255 is set
 * by the rule and the other 255 are fitted to the image. quantise counts the rounded colours,
 * medianCut makes starting entries from those counts, and refine moves them towards the colours
 * they serve. Only then are pixels mapped, with dither, and entries that no pixel chose are
 * reassigned. An entry's position in the vector passed between these steps becomes its palette
 * index.
 */
#include "palette.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace logogen {

namespace {

struct WeightedColour
{
    float r, g, b;
    double weight;
};

// Green counts most and blue least, roughly as the eye weighs them.
float distance(float red, float green, float blue, const Rgb8 &c)
{
    // A weighted square without a root, fit for comparing but not for measuring in colour units. A
    // difference of 10 gives 400 in green, 300 in red and 200 in blue.
    const float dr = red - c.r;
    const float dg = green - c.g;
    const float db = blue - c.b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

quint8 toByte(float v)
{
    return static_cast<quint8>(std::clamp(std::lround(v), 0L, 255L));
}

// Median cut over the distinct colours: split the box with the widest weighted spread at
// the weighted median of its widest channel, until there are `count` boxes.
std::vector<Rgb8> medianCut(std::vector<WeightedColour> colours, int count)
{
    // A half-open range of colours. The boxes together cover the vector without overlap, and none
    // is empty as long as the input has at least one colour, which the mean at the end needs for
    // its division.
    struct Box
    {
        size_t begin, end;
    };
    auto channel = [](const WeightedColour &c, int k) { return k == 0 ? c.r : k == 1 ? c.g : c.b; };
    auto spread = [&](const Box &box, int &widest) {
        float lo[3] = {255, 255, 255};
        float hi[3] = {0, 0, 0};
        double weight = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], channel(colours[i], k));
                hi[k] = std::max(hi[k], channel(colours[i], k));
            }
            weight += colours[i].weight;
        }
        widest = 0;
        for (int k = 1; k < 3; ++k) {
            if (hi[k] - lo[k] > hi[widest] - lo[widest])
                widest = k;
        }
        // Range times the square root of the pixel count: a range of 40 over 100 pixels scores 400
        // and beats a range of 100 over 9 pixels, which scores 300.
        return static_cast<double>(hi[widest] - lo[widest]) * std::sqrt(weight);
    };

    std::vector<Box> boxes{{0, colours.size()}};
    while (static_cast<int>(boxes.size()) < count) {
        size_t best = boxes.size();
        double bestScore = 0;
        int bestChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            // A single colour cannot be split. When all boxes are down to one, best stays at
            // boxes.size() and the loop ends with fewer than count boxes.
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            int widest = 0;
            const double score = spread(boxes[i], widest);
            if (best == boxes.size() || score > bestScore) {
                best = i;
                bestScore = score;
                bestChannel = widest;
            }
        }
        if (best == boxes.size())
            break;
        Box box = boxes[best];
        auto first = colours.begin() + static_cast<std::ptrdiff_t>(box.begin);
        auto last = colours.begin() + static_cast<std::ptrdiff_t>(box.end);
        std::sort(first, last, [&](const WeightedColour &a, const WeightedColour &b) {
            return channel(a, bestChannel) < channel(b, bestChannel);
        });
        double total = 0;
        for (auto it = first; it != last; ++it)
            total += it->weight;
        double running = 0;
        size_t split = box.begin + 1;
        // The bound i + 1 < box.end leaves at least one colour for the right half. Weights 1, 1, 6
        // do not reach half of 8 before the last colour, so the split falls after the second one.
        for (size_t i = box.begin; i + 1 < box.end; ++i) {
            running += colours[i].weight;
            split = i + 1;
            if (running >= total / 2)
                break;
        }
        boxes[best] = {box.begin, split};
        boxes.push_back({split, box.end});
    }

    std::vector<Rgb8> entries;
    for (const Box &box : boxes) {
        double r = 0, g = 0, b = 0, w = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            r += colours[i].r * colours[i].weight;
            g += colours[i].g * colours[i].weight;
            b += colours[i].b * colours[i].weight;
            w += colours[i].weight;
        }
        entries.push_back({toByte(static_cast<float>(r / w)), toByte(static_cast<float>(g / w)),
                           toByte(static_cast<float>(b / w))});
    }
    return entries;
}

size_t nearest(float r, float g, float b, const std::vector<Rgb8> &entries)
{
    size_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < entries.size(); ++i) {
        const float d = distance(r, g, b, entries[i]);
        // Strict comparison lets the lowest index win a tie, so a duplicate entry further on
        // attracts nothing.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Lloyd iterations: move each entry to the mean of the colours nearest to it; an entry
// left without colours moves to the colour that is served worst.
void refine(std::vector<Rgb8> &entries, const std::vector<WeightedColour> &colours, int iterations)
{
    for (int it = 0; it < iterations; ++it) {
        std::vector<double> sr(entries.size()), sg(entries.size()), sb(entries.size()), sw(entries.size());
        float worstError = -1;
        size_t worst = 0;
        for (size_t i = 0; i < colours.size(); ++i) {
            const WeightedColour &c = colours[i];
            const size_t k = nearest(c.r, c.g, c.b, entries);
            sr[k] += c.r * c.weight;
            sg[k] += c.g * c.weight;
            sb[k] += c.b * c.weight;
            sw[k] += c.weight;
            const float error = distance(c.r, c.g, c.b, entries[k]) * static_cast<float>(std::sqrt(c.weight));
            if (error > worstError) {
                worstError = error;
                worst = i;
            }
        }
        for (size_t k = 0; k < entries.size(); ++k) {
            if (sw[k] > 0) {
                entries[k] = {toByte(static_cast<float>(sr[k] / sw[k])), toByte(static_cast<float>(sg[k] / sw[k])),
                              toByte(static_cast<float>(sb[k] / sw[k]))};
            } else {
                // Entries idle in the same pass all receive this one colour; in the next pass the
                // tie in nearest goes to the lowest of them, and the rest are idle again.
                entries[k] = {toByte(colours[worst].r), toByte(colours[worst].g), toByte(colours[worst].b)};
            }
        }
    }
}

// A 4 x 4 ordered dither, centred on zero, spanning about one palette step of a gradient.
float bayer(int x, int y)
{
    static const int matrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (static_cast<float>(matrix[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f;
}

} // namespace

IndexedPicture quantise(const RgbImage &image, PaletteRule rule)
{
    const bool blackSurround = rule == PaletteRule::AllEntriesLastBlack;
    constexpr int freeEntries = 255; // entry 255 is fixed by the rule in both pictures
    constexpr float ditherAmplitude = 5.0f;

    auto isBlack = [](const Rgb &c) { return c.r < 0.5f && c.g < 0.5f && c.b < 0.5f; };

    std::map<std::uint32_t, double> histogram;
    for (const Rgb &c : image.pixels) {
        // Surround pixels would otherwise pull free entries towards black, although entry 255
        // already serves them.
        if (blackSurround && isBlack(c))
            continue;
        const std::uint32_t key = (std::uint32_t(toByte(c.r)) << 16) | (std::uint32_t(toByte(c.g)) << 8) | toByte(c.b);
        histogram[key] += 1;
    }
    std::vector<WeightedColour> colours;
    for (const auto &[key, weight] : histogram) {
        colours.push_back({static_cast<float>((key >> 16) & 0xFF), static_cast<float>((key >> 8) & 0xFF),
                           static_cast<float>(key & 0xFF), weight});
    }

    std::vector<Rgb8> entries = medianCut(colours, freeEntries);
    // An image with fewer than 255 distinct colours gives fewer boxes; the copies added here draw
    // no colours at first, and refine moves them.
    while (static_cast<int>(entries.size()) < freeEntries)
        entries.push_back(entries.back());
    refine(entries, colours, 10);

    IndexedPicture picture;
    picture.indices.resize(image.pixels.size());
    const Rgb8 fixedEntry = blackSurround ? Rgb8{0, 0, 0} : Rgb8{1, 1, 1};

    auto mapAll = [&]() {
        std::vector<int> uses(entries.size(), 0);
        for (int y = 0; y < pictureHeight; ++y) {
            for (int x = 0; x < pictureWidth; ++x) {
                const size_t i = static_cast<size_t>(y * pictureWidth + x);
                const Rgb &c = image.pixels[i];
                if (blackSurround && isBlack(c)) {
                    picture.indices[i] = 255;
                    continue;
                }
                // The same offset goes to all three channels, so it shifts brightness, by at most
                // about 2.34 either way. Half-covered lettering edges get half of it, fully
                // covered pixels none.
                const float dither = ditherAmplitude * bayer(x, y) * (1.0f - image.lettering[i]);
                const size_t k = nearest(c.r + dither, c.g + dither, c.b + dither, entries);
                picture.indices[i] = static_cast<quint8>(k);
                ++uses[k];
            }
        }
        return uses;
    };

    // Every entry 0..254 must end up in use: an idle one takes the colour of the pixel
    // that is served worst by an entry shared with others, and the mapping is redone.
    std::vector<int> uses = mapAll();
    // One idle entry is handled per round, since each change can draw pixels from other entries
    // and leave one of them idle; the limit ends the loop in any case.
    for (int round = 0; round < 50; ++round) {
        const auto idle = std::find(uses.begin(), uses.end(), 0);
        if (idle == uses.end())
            break;
        float worstError = -1;
        size_t worst = 0;
        for (size_t i = 0; i < image.pixels.size(); ++i) {
            const quint8 k = picture.indices[i];
            // Index 255 is the surround and lies outside uses, which has 255 elements. Taking the
            // only pixel of an entry would just make that entry idle instead.
            if (k == 255 || uses[k] < 2)
                continue;
            const Rgb &c = image.pixels[i];
            const float error = distance(c.r, c.g, c.b, entries[k]);
            if (error > worstError) {
                worstError = error;
                worst = i;
            }
        }
        const Rgb &c = image.pixels[worst];
        *idle = -1;
        // The position is read from idle before uses is replaced, after which the iterator is no
        // longer valid.
        entries[static_cast<size_t>(idle - uses.begin())] = {toByte(c.r), toByte(c.g), toByte(c.b)};
        uses = mapAll();
    }

    for (size_t k = 0; k < entries.size(); ++k)
        picture.palette[k] = entries[k];
    // nearest searches only entries 0 to 254, so under the second rule no pixel can carry index
    // 255.
    picture.palette[255] = fixedEntry;
    return picture;
}

} // namespace logogen
