// The two rooms of a new game, the hall and the study, drawn through the same
// camera that calibrates their levels, so that the heroine stands on the floor
// the background shows at every point of the walk area.
//
// The camera looks down on the room as the kit's mesh projection sees: a
// focal length of 480 pixels on the 320 x 240 screen, its eye 2048 model units
// (524 288 mesh units) before the mesh origin, mesh space in 251 543 units a
// metre (the heroine's standing mesh, 427 623 units tall, is 1.70 m). It stands
// 6 m above the floor, pitched 24 degrees down: she is about 60 pixels tall at
// the back wall and 85 at the bottom of the screen.
//
// Each level's four corners are the corners of the walk graph's bounding box
// (plus a margin). Their mesh positions are fitted (least squares in mesh
// space, then Gauss-Newton on the screen) so that the game's bilinear placement
// puts her feet within 2.2 pixels of the point of the floor under the tap
// everywhere in the box, her size within 6 % of the size she has standing
// there: a bilinear blend cannot follow perspective exactly, and the fit weighs
// the two errors. The corners' first angle is a half turn (the mesh is modelled
// upright) plus the camera's pitch.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cmd_new.h"

namespace {

using namespace palette;

constexpr double kPi = 3.14159265358979323846;
constexpr double kUnitsPerMetre = 251543.0;
constexpr double kFocal = 480.0;
constexpr double kEyeDistance = 524288.0;    // the eye's distance before the mesh origin
constexpr double kCameraHeight = 6.0;        // metres above the floor
constexpr double kPitch = 24.0 * kPi / 180.0;
constexpr double kWorldScale = 2.5;          // level units per screen pixel
// How much a relative error of her size weighs against a pixel of her feet's
// place in the corners' fit: 1 % of size as much as 0.3 pixels.
constexpr double kSizeWeight = 30.0;

// The room: the floor from x -4 to 4 m, the back wall at 12.6 m, 3.2 m high.
constexpr double kRoomHalfWidth = 4.0, kBackWall = 12.6, kNearFloor = 6.0, kWallHeight = 3.2;

// A point of camera space in mesh units: x right, y down, z from the eye.
struct CamPoint {
    double x, y, z;
};

// The room point at x metres right of the middle, `up` metres above the floor
// and `depth` metres ahead of the camera's foot.
CamPoint ToCamera(double x, double up, double depth)
{
    const double down = kCameraHeight - up;
    return {x * kUnitsPerMetre, (down * std::cos(kPitch) - depth * std::sin(kPitch)) * kUnitsPerMetre,
            (down * std::sin(kPitch) + depth * std::cos(kPitch)) * kUnitsPerMetre};
}

Point Project(const CamPoint& p)
{
    return {160.0 + kFocal * p.x / p.z, 120.0 + kFocal * p.y / p.z};
}

Point Screen(double x, double up, double depth)
{
    return Project(ToCamera(x, up, depth));
}

// The floor point seen at screen pixel (sx, sy).
CamPoint FloorAt(double sx, double sy)
{
    const double a = (sx - 160.0) / kFocal, b = (sy - 120.0) / kFocal;
    const double t = kCameraHeight * kUnitsPerMetre / (b * std::cos(kPitch) + std::sin(kPitch));
    return {t * a, t * b, t};
}

// A quadrilateral of the room, given by four room points.
std::vector<Point> Face(std::initializer_list<CamPoint> corners)
{
    std::vector<Point> out;
    for (const CamPoint& c : corners)
        out.push_back(Project(c));
    return out;
}

// A rectangle of the back wall (x from x0 to x1, height from y0 to y1, metres).
std::vector<Point> OnBackWall(double x0, double x1, double y0, double y1, double depth = kBackWall)
{
    return Face({ToCamera(x0, y0, depth), ToCamera(x1, y0, depth), ToCamera(x1, y1, depth), ToCamera(x0, y1, depth)});
}

// Its bounding box on the screen, as a zone rectangle.
ScreenRect BoxOf(const std::vector<Point>& corners)
{
    const Bounds b = BoundsOf(corners);
    return {int32_t(std::floor(b.left)), int32_t(std::floor(b.top)), int32_t(std::ceil(b.right)),
            int32_t(std::ceil(b.bottom))};
}

// The walk graph: a grid of 5 x 3 waypoints over the floor, neighbours along
// the rows and columns. Index = row * 5 + column, row 0 the front.
constexpr int kColumns = 5, kRows = 3;
constexpr double kColumnX[kColumns] = {-2.4, -1.2, 0.0, 1.2, 2.4};
constexpr double kRowDepth[kRows] = {8.8, 10.3, 11.8};
constexpr int Waypoint(int row, int column) { return row * kColumns + column; }

// Where the rooms' things stand, metres.
constexpr double kDoorX = 2.4, kDoorHalf = 0.6, kDoorHeight = 2.3;   // the hall's door; the study's is at -2.4
constexpr double kKeyX = -0.6, kKeyDepth = 10.3;

struct Exit {
    int waypoint;
    double radius;            // level units
    const char* target;
    int32_t condition;
};

// Solves the n x n system whose rows, each followed by its right-hand side,
// are `m` (n x (n + 1), row after row) by Gauss-Jordan elimination with partial
// pivoting; the solution in x. A singular column leaves its unknown 0.
void SolveLinear(std::vector<double>& m, int n, double* x)
{
    auto at = [&](int r, int c) -> double& { return m[size_t(r) * size_t(n + 1) + size_t(c)]; };
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int row = col + 1; row < n; ++row)
            if (std::fabs(at(row, col)) > std::fabs(at(pivot, col)))
                pivot = row;
        for (int c = 0; c <= n; ++c)
            std::swap(at(col, c), at(pivot, c));
        if (at(col, col) == 0)
            continue;
        for (int row = 0; row < n; ++row)
            if (row != col) {
                const double f = at(row, col) / at(col, col);
                for (int c = col; c <= n; ++c)
                    at(row, c) -= f * at(col, c);
            }
    }
    for (int r = 0; r < n; ++r)
        x[r] = at(r, r) != 0 ? at(r, n) / at(r, r) : 0;
}

// The mesh positions of the corners TL, TR, BL, BR (corner[i], camera space but
// z from the mesh origin, as a level file gives them) of the screen rectangle
// (left, top)-(right, bottom), for the game's bilinear placement over it.
void FitCorners(double left, double top, double right, double bottom, double corner[4][3])
{
    const int steps = 12;
    struct Sample {
        double sx, sy, phi[4];
        CamPoint floor;
    };
    std::vector<Sample> samples;
    for (int j = 0; j <= steps; ++j)
        for (int i = 0; i <= steps; ++i) {
            const double u = double(i) / steps, v = double(j) / steps;
            Sample s{left + u * (right - left), top + v * (bottom - top),
                     {(1 - u) * (1 - v), u * (1 - v), (1 - u) * v, u * v}, {}};
            s.floor = FloorAt(s.sx, s.sy);
            samples.push_back(s);
        }

    // Least squares in mesh space, each coordinate weighted by 1 / z^2 (the
    // screen error a mesh-space error makes).
    for (int k = 0; k < 3; ++k) {
        std::vector<double> m(4 * 5, 0.0);
        for (const Sample& s : samples) {
            const double w = 1.0 / (s.floor.z * s.floor.z);
            const double value[3] = {s.floor.x, s.floor.y, s.floor.z - kEyeDistance};
            for (int a = 0; a < 4; ++a) {
                for (int b = 0; b < 4; ++b)
                    m[size_t(a) * 5 + size_t(b)] += w * s.phi[a] * s.phi[b];
                m[size_t(a) * 5 + 4] += w * s.phi[a] * value[k];
            }
        }
        double x[4];
        SolveLinear(m, 4, x);
        for (int a = 0; a < 4; ++a)
            corner[a][k] = x[a];
    }

    // Then Gauss-Newton on what the player sees: the distance on the screen
    // between the point and her feet (the projection of the placed position),
    // and her size against the size she has standing on the floor there.
    for (int iteration = 0; iteration < 8; ++iteration) {
        std::vector<double> m(12 * 13, 0.0);
        for (const Sample& s : samples) {
            double q[3] = {0, 0, 0};
            for (int a = 0; a < 4; ++a)
                for (int k = 0; k < 3; ++k)
                    q[k] += s.phi[a] * corner[a][k];
            const double z = q[2] + kEyeDistance, floorZ = s.floor.z;
            const double residual[3] = {160 + kFocal * q[0] / z - s.sx, 120 + kFocal * q[1] / z - s.sy,
                                        kSizeWeight * (z - floorZ) / floorZ};
            for (int axis = 0; axis < 3; ++axis) {
                double d[12] = {};
                for (int a = 0; a < 4; ++a) {
                    if (axis < 2) {
                        d[a * 3 + axis] = kFocal / z * s.phi[a];
                        d[a * 3 + 2] = -kFocal * q[axis] / (z * z) * s.phi[a];
                    } else {
                        d[a * 3 + 2] = kSizeWeight / floorZ * s.phi[a];
                    }
                }
                for (int r = 0; r < 12; ++r) {
                    for (int c = 0; c < 12; ++c)
                        m[size_t(r) * 13 + size_t(c)] += d[r] * d[c];
                    m[size_t(r) * 13 + 12] -= d[r] * residual[axis];
                }
            }
        }
        double step[12];
        SolveLinear(m, 12, step);
        for (int r = 0; r < 12; ++r)
            corner[r / 3][r % 3] += step[r];
    }
}

// The level text: the corners fitted to the walk graph's box, the exits on
// their waypoints, the waypoints and their neighbours.
std::string LevelText(uint32_t scene, const std::vector<Exit>& exits)
{
    std::vector<Point> waypoints;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            waypoints.push_back(Screen(kColumnX[c], 0, kRowDepth[r]));
    const Bounds graph = BoundsOf(waypoints);
    const double left = std::floor(graph.left - 6), right = std::ceil(graph.right + 6);
    const double top = std::floor(graph.top - 6), bottom = std::ceil(graph.bottom + 6);

    double corner[4][3];
    FitCorners(left, top, right, bottom, corner);
    const double angle = 2048.0 + kPitch * 4096.0 / (2 * kPi);
    char line[256];
    std::string text = "KRVL\r\n";
    snprintf(line, sizeof line, "Background \"back_%05u.png\"\r\n", unsigned(scene));
    text += line;
    // File order: top left, top right, bottom right, bottom left.
    const struct {
        const char* label;
        int fit;
        double x, y;
    } corners[4] = {{"Top_Left", 0, left, top},
                    {"Top_Right", 1, right, top},
                    {"Bottom_Right", 3, right, bottom},
                    {"Bottom_Left", 2, left, bottom}};
    for (const auto& c : corners) {
        snprintf(line, sizeof line, "%s\r\nAng %.4f 0.0000 0.0000\r\nPos %.1f %.1f %.1f\r\n2DPos %.1f %.1f\r\n",
                 c.label, angle, corner[c.fit][0], corner[c.fit][1], corner[c.fit][2], c.x * kWorldScale,
                 c.y * kWorldScale);
        text += line;
    }
    snprintf(line, sizeof line, "NbDest %u\r\n", unsigned(exits.size()));
    text += line;
    for (const Exit& e : exits) {
        const Point& p = waypoints[size_t(e.waypoint)];
        snprintf(line, sizeof line, "Exit %.1f %.1f %.1f \"%s\" 1 0 %d\r\n", p.x * kWorldScale, p.y * kWorldScale,
                 e.radius, e.target, int(e.condition));
        text += line;
    }
    snprintf(line, sizeof line, "NbWaypoints %u\r\n", unsigned(waypoints.size()));
    text += line;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            std::vector<int> next;
            if (c > 0)
                next.push_back(Waypoint(r, c - 1));
            if (c + 1 < kColumns)
                next.push_back(Waypoint(r, c + 1));
            if (r > 0)
                next.push_back(Waypoint(r - 1, c));
            if (r + 1 < kRows)
                next.push_back(Waypoint(r + 1, c));
            const Point& p = waypoints[size_t(Waypoint(r, c))];
            snprintf(line, sizeof line, "WP %.1f %.1f %d %u", p.x * kWorldScale, p.y * kWorldScale, Waypoint(r, c),
                     unsigned(next.size()));
            text += line;
            for (int n : next)
                text += " " + std::to_string(n) + " 0";
            text += "\r\n";
        }
    return text;
}

// The room's shell: walls, a chequered floor, the ceiling's shadow.
void DrawRoom(Canvas* c, Rgba wall, Rgba wainscot, Rgba tileA, Rgba tileB, uint32_t seed)
{
    c->FillGradient(0, 0, 320, 240, RgbaOf(0x0C0F14), RgbaOf(0x1A1D24));
    const double w = kRoomHalfWidth, h = kWallHeight;
    // Side walls, then the back wall, darker towards the ceiling.
    c->FillPolygon(Face({ToCamera(-w, 0, kBackWall), ToCamera(-w, 0, kNearFloor), ToCamera(-w, h, kNearFloor),
                         ToCamera(-w, h, kBackWall)}),
                   Mix(wall, RgbaOf(0x000000), 0.35));
    c->FillPolygon(Face({ToCamera(w, 0, kBackWall), ToCamera(w, 0, kNearFloor), ToCamera(w, h, kNearFloor),
                         ToCamera(w, h, kBackWall)}),
                   Mix(wall, RgbaOf(0x000000), 0.45));
    c->FillPolygon(OnBackWall(-w, w, 0, h), wall);
    c->FillPolygon(OnBackWall(-w, w, 0, 1.0), wainscot);
    c->FillPolygon(OnBackWall(-w, w, 1.0, 1.08), Mix(wainscot, RgbaOf(0xFFFFFF), 0.25));
    c->FillPolygon(OnBackWall(-w, w, 0, 0.12), Mix(wainscot, RgbaOf(0x000000), 0.4));
    for (double x = -w + 0.5; x < w; x += 1.0)   // the wallpaper's stripes
        c->FillPolygon(OnBackWall(x, x + 0.08, 1.08, h), Mix(wall, RgbaOf(0xFFFFFF), 0.08));
    // The floor, one tile a metre.
    for (double z = kNearFloor; z < kBackWall; z += 1.0)
        for (double x = -w; x < w; x += 1.0) {
            const double z1 = std::min(z + 1.0, kBackWall);
            const bool dark = (int(std::floor(x)) + int(std::floor(z))) % 2 != 0;
            c->FillPolygon(Face({ToCamera(x, 0, z), ToCamera(x + 1, 0, z), ToCamera(x + 1, 0, z1), ToCamera(x, 0, z1)}),
                           dark ? tileB : tileA);
        }
    c->Grain(0, 0, 320, 240, 3, seed);
    // Light falls from the middle of the room; the edges are darker.
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 320; ++x) {
            const double dx = (x - 160) / 200.0, dy = (y - 130) / 170.0;
            c->Blend(x, y, RgbaOf(0x000000), std::min(0.55, (dx * dx + dy * dy) * 0.45));
        }
}

void DrawDoor(Canvas* c, double centreX, Rgba panel)
{
    const double x0 = centreX - kDoorHalf, x1 = centreX + kDoorHalf;
    c->FillPolygon(OnBackWall(x0 - 0.12, x1 + 0.12, 0, kDoorHeight + 0.12), RgbaOf(0x3B2614));
    c->FillPolygon(OnBackWall(x0, x1, 0, kDoorHeight), panel);
    c->FillPolygon(OnBackWall(x0 + 0.15, x1 - 0.15, 1.25, kDoorHeight - 0.15), Mix(panel, RgbaOf(0x000000), 0.25));
    c->FillPolygon(OnBackWall(x0 + 0.15, x1 - 0.15, 0.2, 1.05), Mix(panel, RgbaOf(0x000000), 0.25));
    const Point knob = Screen(centreX < 0 ? x1 - 0.15 : x0 + 0.15, 1.1, kBackWall);
    c->FillEllipse(knob.x, knob.y, 1.6, 1.6, kBrass);
}

RoomPlan MakeHallPlan()
{
    RoomPlan plan{};
    plan.scene = kHallScene;
    plan.door = BoxOf(OnBackWall(kDoorX - kDoorHalf, kDoorX + kDoorHalf, 0, kDoorHeight));
    const Point key = Screen(kKeyX, 0, kKeyDepth);
    plan.key = {int32_t(key.x) - 12, int32_t(key.y) - 7, int32_t(key.x) + 12, int32_t(key.y) + 5};
    plan.clock = BoxOf(OnBackWall(-2.1, -1.3, 1.6, 2.4));
    return plan;
}

RoomPlan MakeStudyPlan()
{
    RoomPlan plan{};
    plan.scene = kStudyScene;
    plan.door = BoxOf(OnBackWall(-kDoorX - kDoorHalf, -kDoorX + kDoorHalf, 0, kDoorHeight));
    plan.gate = BoxOf(OnBackWall(kDoorX - kDoorHalf, kDoorX + kDoorHalf, 0, kDoorHeight));
    const Point feet = Screen(0.6, 0, 12.35);
    plan.keeper = {int32_t(feet.x) - 14, int32_t(feet.y) - 62, int32_t(feet.x) + 14, int32_t(feet.y) + 2};
    return plan;
}

void AddHall(NewGame* game)
{
    const RoomPlan& plan = HallPlan();
    Canvas c(320, 240);
    DrawRoom(&c, RgbaOf(0x6E5A46), RgbaOf(0x4A3526), RgbaOf(0x9C8B73), RgbaOf(0x6F604E), 51);
    DrawDoor(&c, kDoorX, RgbaOf(0x6B4424));
    // The clock on the back wall.
    const Point clock = Screen(-1.7, 2.0, kBackWall);
    c.FillEllipse(clock.x, clock.y, 11, 11, kBrassDark);
    c.FillEllipse(clock.x, clock.y, 9.5, 9.5, kPaper);
    c.Line(clock, {clock.x, clock.y - 7}, 1.5, kInk);
    c.Line(clock, {clock.x + 5, clock.y + 1}, 1.5, kInk);
    const Point pendulum = Screen(-1.7, 1.45, kBackWall);
    c.FillPolygon(OnBackWall(-1.78, -1.62, 1.2, 1.62), kBrassDark);
    c.FillEllipse(pendulum.x, pendulum.y + 4, 3.5, 3.5, kBrass);
    // A painting.
    c.FillPolygon(OnBackWall(-0.6, 0.9, 1.5, 2.5), RgbaOf(0x8A6A2A));
    c.FillPolygon(OnBackWall(-0.5, 0.8, 1.6, 2.4), RgbaOf(0x2E4A3A));
    c.FillPolygon(OnBackWall(-0.5, 0.8, 1.6, 1.85), RgbaOf(0x5C7A3A));
    game->Picture("back_10100.png", c, false);

    // The key's sprite: the floor under it with the key on it (sprites are drawn
    // without alpha).
    const ScreenRect& k = plan.key;
    Canvas withKey = c;
    withKey.FillEllipse((k.x1 + k.x2) / 2.0 + 1, k.y2 - 3, 11, 2.5, RgbaOf(0x000000, 90));
    withKey.Draw(KeyPicture(3.2, RgbaOf(0x8C959F), RgbaOf(0xD8DEE6)), k.x1 + 1, k.y1 + 2);
    game->Picture("spt_002.png", withKey.Crop(k.x1, k.y1, k.x2 + 1, k.y2 + 1), false);

    // In front of her: a plant in the right front corner.
    Canvas fore(320, 240);
    fore.FillPolygon({{292, 240}, {296, 212}, {318, 212}, {322, 240}}, RgbaOf(0x7A3E22));
    fore.FillRect(294, 208, 320, 214, RgbaOf(0x5A2E18));
    for (int i = 0; i < 9; ++i) {
        const double a = (200 + i * 17) * kPi / 180;
        fore.Line({307, 210}, {307 + 34 * std::cos(a) * 0.8, 210 + 40 * std::sin(a)}, 4.5, RgbaOf(0x2F6B2F));
    }
    game->Picture("fore_10100.png", fore, true);

    game->Add("scenes/10100.krv",
              LevelText(kHallScene, {{Waypoint(0, 0), 40, "FirstSpawn.krv", 0},
                                     {Waypoint(2, 4), 40, "10200.krv", 1}}));
}

void AddStudy(NewGame* game)
{
    const RoomPlan& plan = StudyPlan();
    Canvas c(320, 240);
    DrawRoom(&c, RgbaOf(0x3E5566), RgbaOf(0x2B3A45), RgbaOf(0x8D7C62), RgbaOf(0x5E5140), 52);
    DrawDoor(&c, -kDoorX, RgbaOf(0x6B4424));
    // The gate: iron bars in a stone arch.
    c.FillPolygon(OnBackWall(kDoorX - kDoorHalf - 0.2, kDoorX + kDoorHalf + 0.2, 0, kDoorHeight + 0.25),
                  RgbaOf(0x7C7C78));
    c.FillPolygon(OnBackWall(kDoorX - kDoorHalf, kDoorX + kDoorHalf, 0, kDoorHeight), RgbaOf(0x101418));
    for (double x = kDoorX - kDoorHalf + 0.12; x < kDoorX + kDoorHalf; x += 0.22)
        c.FillPolygon(OnBackWall(x, x + 0.06, 0, kDoorHeight), RgbaOf(0x4A525C));
    c.FillPolygon(OnBackWall(kDoorX - kDoorHalf, kDoorX + kDoorHalf, 1.05, 1.15), RgbaOf(0x4A525C));
    c.FillPolygon(OnBackWall(kDoorX - 0.14, kDoorX + 0.14, 0.95, 1.3), kBrassDark);
    // Shelves of books.
    c.FillPolygon(OnBackWall(-1.6, -0.6, 0.6, 2.6), RgbaOf(0x4A2F1A));
    for (int shelf = 0; shelf < 3; ++shelf)
        for (int b = 0; b < 7; ++b) {
            const double x = -1.52 + b * 0.13, y = 0.7 + shelf * 0.65;
            const Rgba colours[3] = {RgbaOf(0x7A2E22), RgbaOf(0x2E4A6A), RgbaOf(0x6A5A22)};
            c.FillPolygon(OnBackWall(x, x + 0.1, y, y + 0.48 + 0.05 * (b % 2)), colours[(b + shelf) % 3]);
        }
    // The keeper, by the back wall.
    const ScreenRect& k = plan.keeper;
    const double cx = (k.x1 + k.x2) / 2.0;
    c.FillEllipse(cx, k.y2 - 1, 13, 3, RgbaOf(0x000000, 110));
    c.FillPolygon({{cx - 12, double(k.y2)}, {cx - 6, k.y1 + 18.0}, {cx + 6, k.y1 + 18.0}, {cx + 12, double(k.y2)}},
                  RgbaOf(0x4B2E5A));
    c.FillRect(int32_t(cx - 7), k.y1 + 16, int32_t(cx + 7), k.y1 + 22, RgbaOf(0x3A2246));
    c.FillEllipse(cx, k.y1 + 10, 6.5, 7.5, RgbaOf(0xE0B894));
    c.FillEllipse(cx, k.y1 + 4, 7, 4, RgbaOf(0xD8D8D8));
    c.FillEllipse(cx - 2.5, k.y1 + 10, 1, 1, kInk);
    c.FillEllipse(cx + 2.5, k.y1 + 10, 1, 1, kInk);
    c.FillPolygon({{cx - 4, k.y1 + 14.0}, {cx + 4, k.y1 + 14.0}, {cx, k.y1 + 24.0}}, RgbaOf(0xE8E8E8));
    game->Picture("back_10200.png", c, false);

    // In front of her: the corner of a table with a candle, at the left.
    Canvas fore(320, 240);
    const Rgba wood = RgbaOf(0x6A4326), woodLight = RgbaOf(0x8A5A34), woodDark = RgbaOf(0x3E2614);
    fore.FillPolygon({{-2, 204}, {46, 200}, {58, 214}, {-2, 220}}, woodLight);
    fore.FillPolygon({{-2, 220}, {58, 214}, {58, 220}, {-2, 226}}, wood);
    fore.FillRect(48, 218, 55, 242, woodDark);
    fore.FillRect(26, 204, 32, 206, RgbaOf(0x2A2A2A, 160));
    fore.FillRect(27, 188, 31, 205, RgbaOf(0xEFE8D0));
    fore.FillEllipse(29, 185, 2.2, 4, RgbaOf(0xFFC94A));
    game->Picture("fore_10200.png", fore, true);

    game->Add("scenes/10200.krv",
              LevelText(kStudyScene, {{Waypoint(2, 0), 40, "10100.krv", 1},
                                      {Waypoint(2, 4), 40, "10900.krv", int32_t(kFlagGateOpen)},
                                      {Waypoint(0, 2), 40, "FirstSpawn.krv", 0}}));
}

} // namespace

Point RoomWaypoint(int row, int column)
{
    return Screen(kColumnX[column], 0, kRowDepth[row]);
}

const RoomPlan& HallPlan()
{
    static const RoomPlan plan = MakeHallPlan();
    return plan;
}

const RoomPlan& StudyPlan()
{
    static const RoomPlan plan = MakeStudyPlan();
    return plan;
}

void AddRooms(NewGame* game)
{
    AddHall(game);
    AddStudy(game);
}
