#pragma once

#include <QString>
#include <QVector>

namespace vd {

// Geometry of one element in twips. A line keeps its two end points in left/top (x1, y1) and
// right()/bottom() (x2, y2).
struct TwipsBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const TwipsBox&) const = default;
};

// The elements the control window's resize rules move, by design name; page children are in their
// page frame's coordinates, everything else in the window's.
struct ControlGeometry {
    TwipsBox close; // ButtonOffice53
    TwipsBox maximise; // ButtonOffice54
    TwipsBox minimise; // ButtonOffice55
    TwipsBox leftColumn; // dxBackground1
    TwipsBox updateButton; // ButtonOffice51, in the column
    TwipsBox version; // Label44, in the column
    TwipsBox playerStrip; // WinMedPlay1
    TwipsBox header; // dxBackground6
    TwipsBox statusBand; // Picture1
    TwipsBox statusBandBackground; // dxBackground7
    TwipsBox pages[5]; // FrameXp1, FrameXp2, FrameXp3, FrameXp22, FrameXp5
    TwipsBox institutionName; // Label11
    TwipsBox playerStatus; // Label27
    TwipsBox period; // Label32
    TwipsBox line3; // Line3 (x1, y1) - (x2, y2)
    TwipsBox line8; // Line8
    TwipsBox line4; // Line4
    TwipsBox musicList; // File2
    TwipsBox musicHeader; // Label38
    TwipsBox musicButton; // ButtonOffice27
    TwipsBox institutionBox; // Text7
    TwipsBox grid; // VSFlexGrid1
    TwipsBox musicBox; // Shape3
    TwipsBox displayBox; // Shape4
    TwipsBox boardBox; // Shape5
    TwipsBox band1; // dxBackground2
    TwipsBox boardHeader; // Label40
    TwipsBox displayHeader; // Label22
    TwipsBox line2; // Line2

    // The design geometry (window 15000 x 10245 twips).
    static ControlGeometry design();
};

// The resize rules of the control window, step by step, for an outer size of W x H twips. A step
// that gives a negative width or height is skipped and leaves that element as it was.
ControlGeometry layoutControlWindow(int W, int H, ControlGeometry g);

} // namespace vd
