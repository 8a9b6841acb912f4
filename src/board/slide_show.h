#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace vd {

// Where a transition effect starts and ends: the picture's top-left corner in twips, and how many single
// moves of `step` twips the effect has (0: it only sets the end position).
struct SlideEffectPath {
    QPointF start;
    QPointF end;
    int moves = 0;
};

// Effect 1..5 for a picture at `rect` (left, top, width, height read when the effect starts).
SlideEffectPath slideEffectPath(int effect, const QRectF& rect, double step);

// The slide show's order: the slide list, SlideIndex and SlideEffect, and what each slide tick shows.
class SlideShow {
public:
    struct Step {
        enum Kind {
            Nothing, // empty slide list: the picture stays
            Single, // one picture file (or none: an empty path clears the picture)
            Slide, // the next picture of the folder
        };
        Kind kind = Nothing;
        QString path;
        int effect = 0; // 1..5, 0 for none
    };

    // Folder mode: the text ends with a folder separator ('\' or '/') and has no blank at either end.
    static bool isFolderMode(const QString& text);
    // The folder a text ending in a separator names, with '/' at its end.
    static QString folderPath(const QString& text);

    // A new board window: SlideIndex -1, SlideEffect 0 (the list stays until read again).
    void reset();
    // The names of the folder's files (hidden ones excepted), by name. A folder that cannot be read keeps
    // the list as it was; returns false then.
    bool readFolder(const QString& folderText);
    QStringList names() const { return m_names; }
    int index() const { return m_index; }
    int effect() const { return m_effect; }

    // One slide tick with the picture location and the effect step (RESIM_HIZI) as they stand now.
    Step tick(const QString& locationText, double effectStep);

private:
    QStringList m_names;
    int m_index = -1;
    int m_effect = 0;
};

} // namespace vd
