#include "storage/Treemap.h"
#include "storage/TileSelection.h"

#include <QtMath>
#include <gtest/gtest.h>

namespace {

double area(const QRectF &r)
{
    return r.width() * r.height();
}

DiskNode node(const QString &name, qint64 size, bool folder = false)
{
    return DiskNode{QStringLiteral("/m/") + name, size, folder, {}};
}

QList<DiskNode> equalNodes(int count, qint64 size)
{
    QList<DiskNode> out;
    for (int i = 0; i < count; ++i)
        out << node(QStringLiteral("n%1").arg(i), size);
    return out;
}

} // namespace

// Every layout covers the rectangle exactly: each cell's area is its share of
// the whole, the cells stay inside, and the order of the cells is the order
// of the values.
TEST(Treemap, AreasAreProportionalAndFillTheRectangle)
{
    struct Case
    {
        const char *name;
        QList<double> values;
        QRectF rect;
    };
    const QList<Case> cases{
        {"one value", {5}, QRectF(0, 0, 300, 200)},
        {"descending", {60, 25, 10, 5}, QRectF(0, 0, 400, 300)},
        {"tall area", {6, 6, 4, 3, 2, 2, 1}, QRectF(10, 20, 120, 600)},
        {"with zeros", {8, 0, 4, 0}, QRectF(0, 0, 200, 200)},
        {"unsorted", {1, 9, 3, 7}, QRectF(0, 0, 333.3, 111.1)},
        {"25 values", QList<double>(25, 1.0), QRectF(0, 0, 640, 480)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Treemap::Cell> cells = Treemap::layout(c.values, c.rect);
        ASSERT_EQ(cells.size(), c.values.size());
        double sum = 0;
        for (double v : c.values)
            sum += v;
        double covered = 0;
        for (int i = 0; i < cells.size(); ++i) {
            const Treemap::Cell &cell = cells[i];
            EXPECT_EQ(cell.index, i); // rows are filled in input order
            EXPECT_NEAR(area(cell.rect), c.values[cell.index] / sum * area(c.rect), 1e-6 * area(c.rect));
            EXPECT_GE(cell.rect.left(), c.rect.left() - 1e-6);
            EXPECT_GE(cell.rect.top(), c.rect.top() - 1e-6);
            EXPECT_LE(cell.rect.right(), c.rect.right() + 1e-6);
            EXPECT_LE(cell.rect.bottom(), c.rect.bottom() + 1e-6);
            covered += area(cell.rect);
        }
        EXPECT_NEAR(covered, area(c.rect), 1e-6 * area(c.rect));
    }
}

TEST(Treemap, NothingToLayOut)
{
    struct Case
    {
        const char *name;
        QList<double> values;
        QRectF rect;
    };
    const QList<Case> cases{
        {"no values", {}, QRectF(0, 0, 100, 100)},         {"sum zero", {0, 0, 0}, QRectF(0, 0, 100, 100)},
        {"zero width", {1, 2}, QRectF(0, 0, 0, 100)},      {"zero height", {1, 2}, QRectF(0, 0, 100, 0)},
        {"negative size", {1, 2}, QRectF(0, 0, -10, 100)},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(Treemap::layout(c.values, c.rect).isEmpty()) << c.name;
}

// Which side the first row takes, and where an equal ratio goes.
TEST(Treemap, RowsFollowTheShorterSide)
{
    struct Case
    {
        const char *name;
        QList<double> values;
        QRectF rect;
        QList<QRectF> expected;
    };
    const QList<Case> cases{
        {"one value fills", {7}, QRectF(3, 4, 50, 20), {QRectF(3, 4, 50, 20)}},
        // Width ≥ height: the first row is a column at the left edge.
        {"wide: left column",
         {2, 1, 1},
         QRectF(0, 0, 200, 100),
         {QRectF(0, 0, 100, 100), QRectF(100, 0, 100, 50), QRectF(100, 50, 100, 50)}},
        // Taller than wide: the first row is a strip along the top; what is
        // left is square, so the next row is a column again.
        {"tall: top strip",
         {2, 1, 1},
         QRectF(0, 0, 100, 200),
         {QRectF(0, 0, 100, 100), QRectF(0, 100, 100, 50), QRectF(0, 150, 100, 50)}},
        // Two halves of a square: alone the first would be 1:2, together they
        // are 2:1 as well; the equal ratio joins the row, one column of two.
        {"equal ratio joins the row", {1, 1}, QRectF(0, 0, 100, 100), {QRectF(0, 0, 100, 50), QRectF(0, 50, 100, 50)}},
        // Two squares stacked: joining would be worse, so two rows.
        {"worse ratio starts a new row",
         {1, 1},
         QRectF(0, 0, 100, 200),
         {QRectF(0, 0, 100, 100), QRectF(0, 100, 100, 100)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Treemap::Cell> cells = Treemap::layout(c.values, c.rect);
        ASSERT_EQ(cells.size(), c.expected.size());
        for (int i = 0; i < cells.size(); ++i) {
            EXPECT_NEAR(cells[i].rect.x(), c.expected[i].x(), 1e-9) << i;
            EXPECT_NEAR(cells[i].rect.y(), c.expected[i].y(), 1e-9) << i;
            EXPECT_NEAR(cells[i].rect.width(), c.expected[i].width(), 1e-9) << i;
            EXPECT_NEAR(cells[i].rect.height(), c.expected[i].height(), 1e-9) << i;
        }
    }
}

// The squarified method keeps cells close to squares: no cell of an even
// spread is more than a few times longer than wide.
TEST(Treemap, CellsStayCloseToSquares)
{
    const QList<Treemap::Cell> cells = Treemap::layout(QList<double>(16, 1.0), QRectF(0, 0, 400, 400));
    ASSERT_EQ(cells.size(), 16);
    for (const Treemap::Cell &cell : cells) {
        const double ratio = std::max(cell.rect.width() / cell.rect.height(), cell.rect.height() / cell.rect.width());
        EXPECT_LE(ratio, 2.0 + 1e-9) << cell.index;
    }
}

TEST(TileSelection, WhichChildrenGetATile)
{
    const QString folder = QStringLiteral("/m");
    const QString other = TileSelection::otherItemsURL(folder);
    EXPECT_EQ(other, QStringLiteral("/m/.quillor-map-other-items"));

    struct Case
    {
        const char *name;
        QList<DiskNode> nodes;
        int tiles; // including the other-items tile
        int smaller;
        qint64 otherSize; // -1: no other-items tile
    };
    QList<DiskNode> withZeros{node("a", 100), node("z1", 0), node("z2", 0)};
    // 1.5 % exactly: 15 of 1000.
    QList<DiskNode> boundary{node("big", 976), node("edge", 15), node("tiny", 9)};
    QList<DiskNode> allSmall;
    for (int i = 0; i < 100; ++i)
        allSmall << node(QStringLiteral("s%1").arg(i), 1);
    // A big tail: 24 tiles of 2 % and many small ones worth more than any tile.
    QList<DiskNode> bigTail = equalNodes(24, 20);
    for (int i = 0; i < 52; ++i)
        bigTail << node(QStringLiteral("t%1").arg(i), 10);
    const QList<Case> cases{
        {"empty folder", {}, 0, 0, -1},
        {"all zero bytes", {node("a", 0), node("b", 0)}, 0, 0, -1},
        {"one child", {node("only", 42)}, 1, 0, -1},
        {"30 equal children", equalNodes(30, 1000), 25, 6, 6000},
        {"exactly 1.5 % gets a tile", boundary, 3, 1, 9},
        {"total 1: divisor 1", {node("one", 1)}, 1, 0, -1},
        {"zero-byte nodes are neither", withZeros, 1, 0, -1},
        {"every child under 1.5 %", allSmall, 1, 100, 100},
        {"big other tile", bigTail, 25, 52, 520},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TileSelection s = TileSelection::select(c.nodes, folder);
        EXPECT_EQ(s.tiles.size(), c.tiles);
        EXPECT_EQ(s.smaller.size(), c.smaller);
        EXPECT_EQ(s.values().size(), s.tiles.size());
        if (c.otherSize < 0) {
            EXPECT_FALSE(s.hasOtherItems());
            for (const DiskNode &t : s.tiles)
                EXPECT_NE(t.url, other);
        } else {
            ASSERT_TRUE(s.hasOtherItems());
            EXPECT_EQ(s.tiles.last().url, other);
            EXPECT_EQ(s.tiles.last().size, c.otherSize);
            EXPECT_FALSE(s.tiles.last().isDirectory);
        }
    }
}

// The other-items tile keeps the last place in the layout, also when it is
// bigger than the tiles before it.
TEST(TileSelection, TheOtherItemsTileIsLaidOutLast)
{
    QList<DiskNode> nodes = equalNodes(24, 20);
    for (int i = 0; i < 52; ++i)
        nodes << node(QStringLiteral("t%1").arg(i), 10);
    const TileSelection s = TileSelection::select(nodes, QStringLiteral("/m"));
    const QList<Treemap::Cell> cells = Treemap::layout(s.values(), QRectF(0, 0, 800, 500));
    ASSERT_EQ(cells.size(), 25);
    EXPECT_EQ(cells.last().index, 24);
    EXPECT_GT(area(cells.last().rect), area(cells.first().rect));
}
