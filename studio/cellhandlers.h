// Helpers that write out the per-cell handlers of the browser tabs (Img_Frm01MouseMove,
// Img_Frm01DblClick, ...) as one-line forwarders to the tab's browser, and the lists that
// bind each cell to its handlers.
#pragma once

#define MV_EACH_CELL_7(X, ...)                                                      \
    X(01, __VA_ARGS__) X(02, __VA_ARGS__) X(03, __VA_ARGS__) X(04, __VA_ARGS__)      \
    X(05, __VA_ARGS__) X(06, __VA_ARGS__) X(07, __VA_ARGS__)
#define MV_EACH_CELL_11(X, ...)                                                     \
    MV_EACH_CELL_7(X, __VA_ARGS__) X(08, __VA_ARGS__) X(09, __VA_ARGS__)             \
    X(10, __VA_ARGS__) X(11, __VA_ARGS__)
#define MV_EACH_CELL_12(X, ...) MV_EACH_CELL_11(X, __VA_ARGS__) X(12, __VA_ARGS__)

// "08" is not an octal literal once a 1 stands in front: 108 - 100.
#define MV_CELL_NO(NN) (1##NN - 100)

// Cell NN of a frame or stamp tab: hover highlights it, a double-click applies it.
#define MV_HOVER_CELL(NN, Cell, Highlight, Browser)                 \
    void Cell##NN##MouseMove() { Highlight(MV_CELL_NO(NN)); }      \
    void Cell##NN##DblClick() { Browser->DblClick(MV_CELL_NO(NN)); }
// Cell NN of an effect tab: only the double-click.
#define MV_DBLCLICK_CELL(NN, Cell, Browser) \
    void Cell##NN##DblClick() { Browser->DblClick(MV_CELL_NO(NN)); }

#define MV_BIND_MOVE(NN, Cell, ...) [this] { Cell##NN##MouseMove(); },
#define MV_BIND_DBLCLICK(NN, Cell, ...) [this] { Cell##NN##DblClick(); },

// The four page button handlers of a tab: Prefix##FirstClick .. Prefix##LastClick.
#define MV_PAGE_BUTTONS(Prefix, Browser)             \
    void Prefix##FirstClick() { Browser->First(); } \
    void Prefix##PreClick() { Browser->Prev(); }    \
    void Prefix##NextClick() { Browser->Next(); }   \
    void Prefix##LastClick() { Browser->Last(); }
#define MV_BIND_BUTTONS(Prefix) \
    {[this] { Prefix##FirstClick(); }, [this] { Prefix##PreClick(); }, [this] { Prefix##NextClick(); }, [this] { Prefix##LastClick(); }}
