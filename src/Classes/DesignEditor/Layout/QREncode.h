// A QR Code (model 2) encoder: every version 1-40 and level L, M, Q, H; the
// data split into numeric, alphanumeric, byte and kanji (Shift_JIS) segments
// by the program's look-ahead rules; Reed-Solomon error correction over
// GF(256); the mask chosen by penalty score unless one is forced. Buffers are
// fixed arrays sized for version 40.
#pragma once

#include <QByteArray>
#include <QImage>

#include <array>
#include <optional>

class QREncode {
public:
    enum Level { LevelL = 0, LevelM = 1, LevelQ = 2, LevelH = 3 };
    enum DataMode { ModeNumeric = 0, ModeAlphanumeric = 1, ModeByte = 2, ModeKanji = 3 };
    static constexpr int MaxVersion = 40;
    static constexpr int MaxModules = 177;
    static constexpr int MaxDataBits = 23648;

    QREncode();

    // An image of side scale x (size + 2 x margin) points, white with a black
    // square for every dark module; none when the data cannot be encoded.
    std::optional<QImage> encodeWithData(const QByteArray &data, int level, int version, bool autoExtend,
                                         int maskNo, int margin, double scale);
    // The same symbol as Encapsulated PostScript text.
    std::optional<QByteArray> encodeWithDataToPostScript(const QByteArray &data, int level, int version,
                                                         bool autoExtend, int maskNo, int margin);
    // Builds the symbol; level 0-3, version 1-40 or 0 (smallest that fits),
    // mask 0-7 or -1 (chosen by score). Out-of-range arguments fail.
    bool encodeData(const QByteArray &data, int level, int version, bool autoExtend, int maskNo);
    // The smallest version that holds the data at the level; 0 when none does.
    int getEncodeVersionWithData(const QByteArray &data, int level, int maskNo);

    int codeVersion() const { return m_nVersion; }
    int maskNumber() const { return m_nMaskingNo; }
    int symbolSize() const { return m_nSymbleSize; }
    bool isDark(int x, int y) const { return m_byModuleData[size_t(x)][size_t(y)] != 0; }
    // Bits of the data stream before terminator and padding (last built).
    int dataBitCount() const { return m_ncDataCodeWordBit; }

    // The mode that starts at these bytes (version group 0-2).
    static int getInitDataMode(const unsigned char *data, int length, int versionGroup);
    // The penalty score of the current matrix.
    int countPenalty() const;

private:
    int getEncodeVersion(int version, const unsigned char *data, int length);
    bool encodeSourceData(const unsigned char *data, int length, int versionGroup);
    void setBitStream(int value, int bits);
    void formatModule();
    void setFunctionModule();
    void setFinderPatternAt(int x, int y);
    void setAlignmentPatternAt(int x, int y);
    void setVersionPattern();
    void setCodeWordPattern();
    void setMaskingPattern(int mask);
    void setFormatInfoPattern(int mask);

    int m_nLevel = 0;
    int m_nVersion = 0;
    int m_nMaskingNo = 0;
    int m_nSymbleSize = 0;
    bool m_overflow = false;
    int m_ncDataCodeWordBit = 0;
    int m_ncAllCodeWord = 0;
    std::array<unsigned char, 2956> m_byDataCodeWord{};
    std::array<unsigned char, 3706> m_byAllCodeWord{};
    std::array<std::array<unsigned char, MaxModules>, MaxModules> m_byModuleData{};
};
