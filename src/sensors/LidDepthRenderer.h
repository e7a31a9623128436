#pragma once

#include "sensors/LidGeometry.h"

#include <QImage>
#include <QSizeF>
#include <array>
#include <memory>
#include <optional>

class QOpenGLFunctions_3_3_Core;

// Draws the lid depth effect with OpenGL 3.3 core into the framebuffer bound
// at draw(): one triangle over the whole viewport whose fragment stage maps
// each screen point back onto the leaned-back picture (the inverse of the
// projection), samples a Gaussian pyramid of the picture at the level the
// blur at that height asks for, and darkens toward the far edge. The picture
// carries a black border of 120 points on every side. Every call but
// preparePicture() needs the context current that initialize() ran on.
class LidDepthRenderer
{
public:
    static constexpr double border = 120;

    // The seven vec4 uniforms in their order (112 bytes): the inverse
    // matrix's three columns, screenAndOrigin, paddedAndBlur, shape, light.
    using Uniforms = std::array<float, 28>;

    LidDepthRenderer();
    ~LidDepthRenderer();
    LidDepthRenderer(const LidDepthRenderer &) = delete;
    LidDepthRenderer &operator=(const LidDepthRenderer &) = delete;

    // Compiles the shaders; false without OpenGL 3.3 core or when they fail.
    bool initialize();
    bool isInitialized() const { return m_program != 0; }

    // The still, padded: (w + 240) × (h + 240) points at `pixelScale`, black
    // around the image. Any thread.
    static QImage preparePicture(const QImage &image, QSizeF screenSize, double pixelScale);
    // Uploads a padded picture and builds its pyramid on the GPU.
    void install(const QImage &padded, QSizeF screenSize, double pixelScale);
    bool hasPicture() const { return m_texture != 0; }
    void dropPicture();
    int levelCount() const { return m_levels; }
    // One level of the pyramid as it is on the GPU (for checks).
    QImage level(int level);

    // Draws into the bound framebuffer of `pixels` size; black without a picture.
    void draw(const LidDrawParameters &draw, QSize pixels);

    // What draw() hands the shader, in its order; a degenerate transform
    // gives zero columns (every pixel black).
    static Uniforms uniforms(const LidDrawParameters &draw, QSizeF screenSize, QSizeF paddedSize, double pixelScale,
                             float maxLevel);

private:
    void buildPyramid();

    std::unique_ptr<QOpenGLFunctions_3_3_Core> m_gl;
    unsigned m_program = 0, m_pyramidProgram = 0, m_vao = 0, m_ubo = 0, m_fbo = 0, m_texture = 0;
    int m_levels = 0;
    QSize m_pixels;
    QSizeF m_screenSize;
    double m_pixelScale = 2;
};
