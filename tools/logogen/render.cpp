#include "render.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace logogen {

namespace {

float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

float smoothstep(float edge0, float edge1, float x)
{
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

Rgb mix(const Rgb &a, const Rgb &b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scaled(const Rgb &c, float f)
{
    return {c.r * f, c.g * f, c.b * f};
}

Rgb added(const Rgb &c, const Rgb &light, float amount)
{
    return {std::min(255.0f, c.r + light.r * amount), std::min(255.0f, c.g + light.g * amount),
            std::min(255.0f, c.b + light.b * amount)};
}

// Value noise: random values on an integer lattice, blended with a quintic curve so the
// clouds have no visible grid. Summed over octaves (fractal Brownian motion).
class ValueNoise
{
public:
    explicit ValueNoise(std::uint32_t seed)
        : m_seed(seed)
    {
    }

    float fbm(float x, float y, int octaves) const
    {
        float sum = 0;
        float amplitude = 0.5f;
        float norm = 0;
        for (int i = 0; i < octaves; ++i) {
            sum += amplitude * noise(x, y, static_cast<std::uint32_t>(i));
            norm += amplitude;
            amplitude *= 0.5f;
            // Rotate a little between octaves so lattice directions do not line up.
            const float nx = 1.6f * x + 1.2f * y + 17.0f;
            const float ny = -1.2f * x + 1.6f * y + 31.0f;
            x = nx;
            y = ny;
        }
        return sum / norm;
    }

private:
    float lattice(int x, int y, std::uint32_t octave) const
    {
        std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u
            + m_seed * 2246822519u + octave * 3266489917u;
        h = (h ^ (h >> 13)) * 1274126177u;
        h ^= h >> 16;
        return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
    }

    static float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

    float noise(float x, float y, std::uint32_t octave) const
    {
        const float fx = std::floor(x);
        const float fy = std::floor(y);
        const int ix = static_cast<int>(fx);
        const int iy = static_cast<int>(fy);
        const float u = fade(x - fx);
        const float v = fade(y - fy);
        const float a = lattice(ix, iy, octave);
        const float b = lattice(ix + 1, iy, octave);
        const float c = lattice(ix, iy + 1, octave);
        const float d = lattice(ix + 1, iy + 1, octave);
        return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
    }

    std::uint32_t m_seed;
};

// Sky colour graded from the zenith to the horizon, with white clouds shaded a little
// grey on their undersides.
struct SkyStyle
{
    Rgb zenith;
    Rgb horizon;
    float horizonY;
    float cloudScaleX;
    float cloudScaleY;
    float coverFrom;
    float coverTo;
    std::uint32_t seed;
};

Rgb sky(const SkyStyle &style, const ValueNoise &noise, float x, float y, float cloudiness = 1.0f)
{
    const Rgb ground = mix(style.zenith, style.horizon, clamp01(y / style.horizonY));
    const float nx = x / style.cloudScaleX;
    const float ny = y / style.cloudScaleY;
    const float density = noise.fbm(nx, ny, 6);
    const float cover = cloudiness * smoothstep(style.coverFrom, style.coverTo, density);
    // Light from above: a cloud is brighter where it is denser than just above it.
    const float above = noise.fbm(nx, ny - 0.12f, 6);
    const float light = clamp01(0.80f + 2.2f * (above - density) * -1.0f + 0.25f * cover);
    const Rgb cloudShade{196, 206, 224};
    const Rgb cloud = mix(cloudShade, Rgb{255, 255, 255}, light);
    return mix(ground, cloud, cover);
}

// The two lines of lettering: the maker's name in white and, below it, larger and bold,
// the system's name in sky blue followed by "95" in white. Drawn with Qt's rasteriser at
// the picture's own resolution (hinted, anti-aliased), then laid over the picture.
void drawLettering(RgbImage &image)
{
    QImage layer(pictureWidth, pictureHeight, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QImage shadow = layer;

    QFont maker(QStringLiteral("Liberation Sans"));
    maker.setPixelSize(17);
    maker.setBold(true);
    maker.setHintingPreference(QFont::PreferFullHinting);
    maker.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    QFont name(QStringLiteral("Liberation Sans"));
    name.setPixelSize(46);
    name.setBold(true);
    name.setHintingPreference(QFont::PreferFullHinting);
    name.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);

    const QString makerText = QStringLiteral("Systémová dílna");
    const QString nameText = QStringLiteral("Obloha");
    const QString versionText = QStringLiteral("95");
    const int left = 22;
    const int makerBaseline = 293;
    const int nameBaseline = 338;
    const QColor skyBlue(0, 204, 255);

    auto paint = [&](QImage &target, const QColor &makerColour, const QColor &nameColour,
                     const QColor &versionColour, int dx, int dy) {
        QPainter p(&target);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(maker);
        p.setPen(makerColour);
        p.drawText(QPoint(left + 2 + dx, makerBaseline + dy), makerText);
        p.setFont(name);
        p.setPen(nameColour);
        p.drawText(QPoint(left + dx, nameBaseline + dy), nameText);
        const int nameWidth = static_cast<int>(std::lround(QFontMetricsF(name).horizontalAdvance(nameText)));
        p.setPen(versionColour);
        p.drawText(QPoint(left + nameWidth + 4 + dx, nameBaseline + dy), versionText);
    };
    paint(layer, Qt::white, skyBlue, Qt::white, 0, 0);
    paint(shadow, Qt::black, Qt::black, Qt::black, 1, 2);

    for (int y = 0; y < pictureHeight; ++y) {
        const QRgb *top = reinterpret_cast<const QRgb *>(layer.constScanLine(y));
        const QRgb *under = reinterpret_cast<const QRgb *>(shadow.constScanLine(y));
        for (int x = 0; x < pictureWidth; ++x) {
            Rgb &c = image.at(x, y);
            // A soft shadow keeps the letters readable where the ground is light.
            c = scaled(c, 1.0f - 0.55f * static_cast<float>(qAlpha(under[x])) / 255.0f);
            const float a = static_cast<float>(qAlpha(top[x])) / 255.0f;
            if (a <= 0)
                continue;
            // Premultiplied: colour = layer + ground * (1 - alpha).
            c = {static_cast<float>(qRed(top[x])) + c.r * (1 - a), static_cast<float>(qGreen(top[x])) + c.g * (1 - a),
                 static_cast<float>(qBlue(top[x])) + c.b * (1 - a)};
            image.lettering[static_cast<size_t>(y * pictureWidth + x)] = a;
        }
    }
}

} // namespace

RgbImage renderPicture1()
{
    RgbImage image;
    const ValueNoise noise(1995);
    const SkyStyle style{{62, 128, 214}, {150, 198, 240}, 330.0f, 120.0f, 64.0f, 0.50f, 0.74f, 1995};
    const float cx = 160.0f;
    const float cy = 194.0f;
    const float rx = 166.0f;
    const float ry = 210.0f;
    const float flareX = 224.0f;
    const float flareY = 122.0f;
    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            Rgb c = sky(style, noise, px, py);

            // Lens flare: a faint ring, its edges split a little into colours, and a soft
            // glow at its centre.
            const float d = std::hypot(px - flareX, py - flareY);
            auto ring = [d](float radius) { return std::exp(-std::pow((d - radius) / 2.6f, 2.0f)); };
            c = added(c, {255, 0, 0}, 0.13f * ring(37.5f));
            c = added(c, {0, 255, 0}, 0.13f * ring(36.5f));
            c = added(c, {0, 0, 255}, 0.15f * ring(35.5f));
            c = added(c, {255, 250, 235}, 0.07f * std::exp(-d / 18.0f));

            // The ellipse the scene is seen through, fading into a black surround.
            const float r = std::hypot((px - cx) / rx, (py - cy) / ry);
            const float open = 1.0f - smoothstep(0.80f, 1.0f, r);
            // The lower part dims early so that the lettering stands on a darker ground.
            const float low = 1.0f - 0.6f * smoothstep(230.0f, 330.0f, py);
            c = scaled(c, open * open * low);
            image.at(x, y) = c;
        }
    }
    drawLettering(image);
    return image;
}

RgbImage renderPicture2()
{
    RgbImage image;
    const ValueNoise noise(2095);
    const SkyStyle style{{40, 104, 200}, {140, 190, 236}, 230.0f, 110.0f, 52.0f, 0.52f, 0.78f, 2095};
    const float sunX = 218.0f;
    const float sunY = 118.0f;
    // The bands run from the upper left down to the lower right; s measures across them.
    const float dirX = 0.866f;
    const float dirY = 0.5f;
    const float bandEdge = 150.0f; // s where the bands begin (their upper right border)
    const float bandWidth = 21.0f;
    const Rgb bandColours[] = {{0, 150, 150}, {10, 96, 170}, {0, 124, 140}, {24, 72, 176}, {0, 160, 168}, {8, 84, 150}};
    constexpr int bandCount = static_cast<int>(sizeof(bandColours) / sizeof(bandColours[0]));

    for (int y = 0; y < pictureHeight; ++y) {
        for (int x = 0; x < pictureWidth; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float d = std::hypot(px - sunX, py - sunY);
            // The sun burns a clearing into the clouds around it.
            Rgb c = sky(style, noise, px, py, smoothstep(30.0f, 75.0f, d));
            // The sky deepens downwards behind the bands.
            c = mix(c, Rgb{10, 40, 110}, smoothstep(200.0f, 330.0f, py));

            // The sun: a white disc, a bright inner halo and a wide faint one.
            const Rgb sunlight{255, 250, 228};
            c = added(c, sunlight, 0.85f * std::exp(-d / 14.0f) + 0.30f * std::exp(-d / 55.0f));
            c = mix(c, Rgb{255, 255, 255}, 1.0f - smoothstep(10.0f, 13.0f, d));

            // Bands: s grows towards the lower left; each band darkens towards the bottom.
            const float s = -dirY * px + dirX * py - bandEdge;
            if (s > -1.0f) {
                const float position = s / bandWidth;
                const int band = static_cast<int>(std::floor(position));
                const float within = position - std::floor(position);
                Rgb bandColour = bandColours[((band % bandCount) + bandCount) % bandCount];
                // A lit upper edge and a thin dark seam between neighbouring bands.
                bandColour = scaled(bandColour, 0.82f + 0.30f * (1.0f - within));
                bandColour = scaled(bandColour, 0.55f + 0.45f * smoothstep(0.0f, 0.10f, within)
                                                    * (1.0f - smoothstep(0.92f, 1.0f, within)));
                const float coverage = smoothstep(-1.0f, 1.0f, s);
                c = mix(c, bandColour, coverage);
            }

            // Everything sinks into near black at the bottom.
            const float dark = smoothstep(250.0f, 400.0f, py);
            c = scaled(c, 1.0f - 0.985f * std::pow(dark, 0.8f));
            image.at(x, y) = c;
        }
    }
    drawLettering(image);
    return image;
}

} // namespace logogen
