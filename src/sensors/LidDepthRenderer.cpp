/*
 * Draws the leaning, blurred and darkened picture with OpenGL 3.3. A still is first padded with a
 * black border by preparePicture, then install uploads it and buildPyramid fills its mipmap levels
 * with ever softer copies. For each frame, draw packs the parameters through uniforms and runs one
 * full-screen pass that looks up, per pixel, the picture point and the level matching the blur
 * there. After initialize has succeeded, the GL methods rely on its context being current; until
 * then install and draw do nothing.
 */
#include "sensors/LidDepthRenderer.h"

#include "SensorsLog.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// A single triangle reaching beyond the viewport covers all of it. The corners come from
// gl_VertexID, so no vertex buffer is needed, only a bound vertex array, which the core profile
// demands.
const char *const kVertex = R"(#version 330 core
const vec2 corners[3] = vec2[3](vec2(-1.0, -3.0), vec2(-1.0, 1.0), vec2(3.0, 1.0));
void main() { gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0); }
)";

// One level from the one above: the 5 × 5 kernel [1 4 6 4 1]/16 in each
// direction at every second texel, the border reflected without repeating
// the edge texel.
const char *const kPyramid = R"(#version 330 core
uniform sampler2D source;
out vec4 colour;
int reflected(int i, int n) {
    if (n == 1) return 0;
    if (i < 0) i = -i;
    if (i >= n) i = 2 * n - 2 - i;
    return i;
}
void main() {
    const float w[5] = float[5](0.0625, 0.25, 0.375, 0.25, 0.0625);
    ivec2 size = textureSize(source, 0);
    ivec2 p = ivec2(gl_FragCoord.xy) * 2;
    vec4 sum = vec4(0.0);
    for (int j = -2; j <= 2; ++j) {
        int y = reflected(p.y + j, size.y);
        for (int i = -2; i <= 2; ++i)
            sum += w[i + 2] * w[j + 2] * texelFetch(source, ivec2(reflected(p.x + i, size.x), y), 0);
    }
    colour = sum;
}
)";

// The picture holds encoded values; the darkening works in linear light.
const char *const kFragment = R"(#version 330 core
layout(std140) uniform Uniforms {
    vec4 column0, column1, column2, screenAndOrigin, paddedAndBlur, shape, light;
} u;
uniform sampler2D picture;
out vec4 colour;
vec3 decoded(vec3 c) { return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c)); }
vec3 encoded(vec3 c) { return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c)); }
void main() {
    vec2 screen = gl_FragCoord.xy / u.shape.z;
    vec3 h = mat3(u.column0.xyz, u.column1.xyz, u.column2.xyz) * vec3(screen, 1.0);
    if (abs(h.z) < 1e-6) { colour = vec4(0.0, 0.0, 0.0, 1.0); return; }
    vec2 point = h.xy / h.z;
    vec2 unit = (point - u.screenAndOrigin.zw) / u.paddedAndBlur.xy;
    if (any(lessThan(unit, vec2(0.0))) || any(greaterThan(unit, vec2(1.0)))) {
        colour = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    float height = clamp(point.y / u.screenAndOrigin.y, 0.0, 1.0);
    float blur = u.paddedAndBlur.w * (u.shape.x + (1.0 - u.shape.x) * height);
    float level = clamp(log2(max(blur * u.paddedAndBlur.z, 1.0)), 0.0, u.shape.w);
    vec4 sampled = textureLod(picture, vec2(unit.x, 1.0 - unit.y), level);
    float spread = smoothstep(0.0, max(u.light.z, 0.02), height);
    float fade = u.light.y * (u.light.x + (1.0 - u.light.x) * spread);
    float keep = pow(max(1.0 - u.shape.y * fade, 0.0), 2.2);
    colour = vec4(encoded(decoded(sampled.rgb) * keep), 1.0);
}
)";

// Returns the linked program, or 0 if a stage or the link fails; a stage's compile log goes to the
// sensors log.
unsigned compile(QOpenGLFunctions_3_3_Core &gl, const char *vertex, const char *fragment)
{
    const auto stage = [&gl](GLenum type, const char *source) -> GLuint {
        const GLuint shader = gl.glCreateShader(type);
        gl.glShaderSource(shader, 1, &source, nullptr);
        gl.glCompileShader(shader);
        GLint ok = 0;
        gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            gl.glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            qCWarning(lcSensors, "lid depth shader failed: %s", log);
            gl.glDeleteShader(shader);
            return 0;
        }
        return shader;
    };
    const GLuint v = stage(GL_VERTEX_SHADER, vertex), f = stage(GL_FRAGMENT_SHADER, fragment);
    if (!v || !f)
        return 0;
    const GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, v);
    gl.glAttachShader(program, f);
    gl.glLinkProgram(program);
    // Only marks the shaders for deletion; they live on while attached and go with the program.
    gl.glDeleteShader(v);
    gl.glDeleteShader(f);
    GLint ok = 0;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        gl.glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace

LidDepthRenderer::LidDepthRenderer() = default;

LidDepthRenderer::~LidDepthRenderer()
{
    // GL objects can be deleted only with a context current, so the owner has to make it current
    // before destroying the renderer.
    if (!m_gl || !QOpenGLContext::currentContext())
        return;
    dropPicture();
    m_gl->glDeleteProgram(m_program);
    m_gl->glDeleteProgram(m_pyramidProgram);
    m_gl->glDeleteVertexArrays(1, &m_vao);
    m_gl->glDeleteBuffers(1, &m_ubo);
    m_gl->glDeleteFramebuffers(1, &m_fbo);
}

// Needs a current context of version 3.3 or later. The function table is stored in m_gl only as
// the last step, so a set m_gl tells the other methods that programs and buffers exist.
bool LidDepthRenderer::initialize()
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context || context->format().version() < qMakePair(3, 3))
        return false;
    auto gl = std::make_unique<QOpenGLFunctions_3_3_Core>();
    if (!gl->initializeOpenGLFunctions())
        return false;
    m_program = compile(*gl, kVertex, kFragment);
    m_pyramidProgram = compile(*gl, kVertex, kPyramid);
    if (!m_program || !m_pyramidProgram) {
        m_program = m_pyramidProgram = 0;
        return false;
    }
    gl->glGenVertexArrays(1, &m_vao);
    gl->glGenBuffers(1, &m_ubo);
    gl->glBindBuffer(GL_UNIFORM_BUFFER, m_ubo);
    gl->glBufferData(GL_UNIFORM_BUFFER, sizeof(Uniforms), nullptr, GL_DYNAMIC_DRAW);
    gl->glBindBuffer(GL_UNIFORM_BUFFER, 0);
    // GLSL 3.30 cannot name the binding point in the shader, so the block is tied to point 0 here;
    // draw binds the buffer to the same point.
    gl->glUniformBlockBinding(m_program, gl->glGetUniformBlockIndex(m_program, "Uniforms"), 0);
    gl->glGenFramebuffers(1, &m_fbo);
    m_gl = std::move(gl);
    return true;
}

// Works on images alone and needs no GL context. The size is taken in points and then scaled: 1000
// × 600 at scale 2, with a border of 10 for example, gives 2040 × 1240 pixels. An empty size or a
// null image gives a null image, which install ignores.
QImage LidDepthRenderer::preparePicture(const QImage &image, QSizeF screenSize, double pixelScale)
{
    const int w = int(std::lround((screenSize.width() + 2 * border) * pixelScale));
    const int h = int(std::lround((screenSize.height() + 2 * border) * pixelScale));
    if (w <= 0 || h <= 0 || image.isNull())
        return {};
    QImage padded(w, h, QImage::Format_RGBA8888);
    // The black border lets the blur run out into black at the picture's edges, matching what the
    // shader paints outside the picture.
    padded.fill(Qt::black);
    QPainter painter(&padded);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double margin = border * pixelScale;
    // The image is stretched to the area inside the border whatever its own resolution.
    painter.drawImage(QRectF(margin, margin, w - 2 * margin, h - 2 * margin), image);
    return padded;
}

// Replaces the current picture. Expects the output of preparePicture for the same screen size and
// scale, because draw works out the padded size from these two rather than from the image.
void LidDepthRenderer::install(const QImage &padded, QSizeF screenSize, double pixelScale)
{
    if (!m_gl || padded.isNull())
        return;
    dropPicture();
    QOpenGLFunctions_3_3_Core &gl = *m_gl;
    const QImage rgba = padded.convertToFormat(QImage::Format_RGBA8888);
    m_pixels = rgba.size();
    m_screenSize = screenSize;
    m_pixelScale = pixelScale;
    // Counts the levels down to a single texel: a longer side of 2040 gives floor(10.99) + 1 = 11.
    m_levels = int(std::floor(std::log2(std::max(m_pixels.width(), m_pixels.height())))) + 1;
    gl.glGenTextures(1, &m_texture);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, m_texture);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Image rows may be longer than their visible pixels; the row length is given in pixels, hence
    // the division by 4 bytes.
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, int(rgba.bytesPerLine() / 4));
    int w = m_pixels.width(), h = m_pixels.height();
    for (int level = 0; level < m_levels; ++level) {
        // Level 0 gets the pixels, the others only storage, which they need before they can be
        // rendered into. The image's top row lands at v = 0, which is why the shader reads at 1 -
        // unit.y.
        gl.glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                        level == 0 ? rgba.constBits() : nullptr);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The pyramid shader fetches exact texels, so filtering between levels is switched on only
    // when all of them hold data.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    buildPyramid();
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
}

// Renders each level from the one above. The texture must already be bound on unit 0, as install
// leaves it: the sampler is not set and so keeps its default of 0.
void LidDepthRenderer::buildPyramid()
{
    QOpenGLFunctions_3_3_Core &gl = *m_gl;
    // The caller's framebuffer and viewport are saved and put back at the end, since install can
    // run while another target is bound.
    GLint previous = 0, viewport[4] = {};
    gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    gl.glGetIntegerv(GL_VIEWPORT, viewport);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    gl.glUseProgram(m_pyramidProgram);
    gl.glBindVertexArray(m_vao);
    // Blending would mix the filtered values with the undefined contents of the new level.
    gl.glDisable(GL_BLEND);
    int w = m_pixels.width(), h = m_pixels.height();
    for (int level = 1; level < m_levels; ++level) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        // Read only the level above while writing this one.
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level - 1);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level - 1);
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, level);
        gl.glViewport(0, 0, w, h);
        gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    // Opens the full range again; left at the last step's single level, the draw shader could not
    // choose among the levels.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, m_levels - 1);
    // Detaches the texture so that the framebuffer does not hold on to it once dropPicture deletes
    // it.
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    gl.glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// Leaves the renderer usable: draw then paints plain black until the next install.
void LidDepthRenderer::dropPicture()
{
    if (m_gl && m_texture)
        m_gl->glDeleteTextures(1, &m_texture);
    m_texture = 0;
    m_levels = 0;
}

// Reads one level back from the GPU. An index outside the pyramid, or no picture, gives a null
// image.
QImage LidDepthRenderer::level(int level)
{
    if (!m_gl || !m_texture || level < 0 || level >= m_levels)
        return {};
    // The shift gives the same sizes as the repeated halving in install: 1000 at level 3 is 125.
    const int w = std::max(1, m_pixels.width() >> level), h = std::max(1, m_pixels.height() >> level);
    QImage image(w, h, QImage::Format_RGBA8888);
    m_gl->glBindTexture(GL_TEXTURE_2D, m_texture);
    m_gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    m_gl->glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    m_gl->glBindTexture(GL_TEXTURE_2D, 0);
    return image;
}

// Fills the shader's block of seven vec4, 28 floats. Sizes are in points, except for the blur
// radius, which is turned into pixels because the shader takes its log2 as the level. With radius
// 16 pixels, strength 1 and evenness 0.5, the blur is 8 at the bottom, level 3, and 16 at the top,
// level 4.
LidDepthRenderer::Uniforms LidDepthRenderer::uniforms(const LidDrawParameters &draw, QSizeF screenSize,
                                                      QSizeF paddedSize, double pixelScale, float maxLevel)
{
    Uniforms u{};
    const LidMatrix forward = LidGeometry::projection(draw.corners, screenSize.width(), screenSize.height());
    // The projection leads from the picture to the screen, but the shader starts from a screen
    // pixel and needs the way back. Without an inverse the matrix stays zero, so h.z is 0 and
    // every pixel turns black.
    if (const std::optional<LidMatrix> inverse = LidGeometry::inverse(forward)) {
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                u[size_t(column * 4 + row)] = float((*inverse)[column][row]);
    }
    // The order is that of screenAndOrigin, paddedAndBlur, shape and light in the shader; moving a
    // value here means moving it there too.
    const float values[] = {
        float(screenSize.width()),
        float(screenSize.height()),
        float(-border),
        float(-border),
        float(paddedSize.width()),
        float(paddedSize.height()),
        float(draw.maxBlurRadius * pixelScale),
        float(draw.blurStrength),
        float(draw.blurEvenness),
        float(draw.maxDim),
        float(pixelScale),
        maxLevel,
        float(draw.dimHingeFloor),
        float(draw.dimStrength),
        float(draw.dimReach),
        0.0f,
    };
    // The first 12 floats are the three matrix columns; these 16 complete the 28.
    std::copy(std::begin(values), std::end(values), u.begin() + 12);
    return u;
}

// Draws into whichever framebuffer is bound, `pixels` large. The clear comes before the picture
// check, so a missing picture shows as black and not as old contents.
void LidDepthRenderer::draw(const LidDrawParameters &parameters, QSize pixels)
{
    if (!m_gl)
        return;
    QOpenGLFunctions_3_3_Core &gl = *m_gl;
    gl.glViewport(0, 0, pixels.width(), pixels.height());
    gl.glClearColor(0, 0, 0, 1);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    if (!m_texture || m_screenSize.isEmpty())
        return;
    const QSizeF padded(m_screenSize.width() + 2 * border, m_screenSize.height() + 2 * border);
    // The highest level is passed along because the shader clamps to it; a blur beyond the pyramid
    // uses the single-texel level.
    const Uniforms u = uniforms(parameters, m_screenSize, padded, m_pixelScale, float(m_levels - 1));
    gl.glBindBuffer(GL_UNIFORM_BUFFER, m_ubo);
    gl.glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof u, u.data());
    gl.glBindBufferBase(GL_UNIFORM_BUFFER, 0, m_ubo);
    gl.glUseProgram(m_program);
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, m_texture);
    gl.glUniform1i(gl.glGetUniformLocation(m_program, "picture"), 0);
    gl.glBindVertexArray(m_vao);
    gl.glDisable(GL_BLEND);
    gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    gl.glBindVertexArray(0);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
}
