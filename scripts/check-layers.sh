#!/usr/bin/env bash
# The layers point one way: ui -> logic -> core. Fails when a core or logic folder includes a Qt Widgets
# header or a header of src/ui/ (or src/app/), or when a logic or core library is declared with a
# widget module. Run by ./test; prints each offending line.
set -uo pipefail
cd "$(dirname "$0")/.."
# Every folder of src/ but the windows (ui) and the program (app) is core or logic: a new subsystem folder is
# checked from its first file on, without being listed here.
logic=""
for dir in src/*/; do
  d=$(basename "$dir")
  case "$d" in ui | app) ;; *) logic="$logic $d" ;; esac
done
others=$(echo "$logic" | tr ' ' '\n' | grep -vx -e '' -e core | paste -sd '|')
# Headers of Qt Widgets and of the widget-based modules (the modules' names and their class headers).
widgets='QtWidgets|QtWebEngineWidgets|QtMultimediaWidgets|QtOpenGLWidgets|QWidget|QApplication|QMainWindow|QDialog|QMessageBox|QLabel|QAbstractButton|QPushButton|QToolButton|QCheckBox|QRadioButton|QComboBox|QLineEdit|QTextEdit|QPlainTextEdit|QSpinBox|QSlider|QAbstractSlider|QScrollBar|QScrollArea|QFrame|QGroupBox|QTabWidget|QTabBar|QStackedWidget|QTableView|QTableWidget|QTreeView|QListView|QListWidget|QHeaderView|QAbstractItemView|QStyledItemDelegate|QItemDelegate|QStyle|QStyleOption|QStylePainter|QStyleFactory|QFileDialog|QColorDialog|QFontDialog|QInputDialog|QProgressBar|QMenu|QMenuBar|QToolBar|QStatusBar|QSplitter|QLayout|QBoxLayout|QHBoxLayout|QVBoxLayout|QGridLayout|QFormLayout|QStackedLayout|QSizePolicy|QGraphicsView|QGraphicsScene|QGraphicsItem|QGraphicsOpacityEffect|QGraphicsEffect|QVideoWidget|QWebEngineView|QDesktopWidget|QShortcut|QAction|QCompleter|QSystemTrayIcon|QToolTip|QWhatsThis|QRubberBand|QDateEdit|QTimeEdit|QDateTimeEdit|QCalendarWidget'
fail=0
for d in $logic; do
  [ -d "src/$d" ] || continue
  while IFS= read -r hit; do
    echo "layer check: $hit: a logic or core folder includes a widget header"
    fail=1
  done < <(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<(${widgets})(/[A-Za-z]+)?(\.h)?>" "src/$d" --include='*.h' --include='*.cpp')
  while IFS= read -r hit; do
    echo "layer check: $hit: a logic or core folder includes a header of a window or the program folder"
    fail=1
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(ui|app)/' "src/$d" --include='*.h' --include='*.cpp')
  if [ -f "src/$d/CMakeLists.txt" ] && grep -nE 'Widgets|vd_ui|vd_app' "src/$d/CMakeLists.txt" >/dev/null; then
    grep -nE 'Widgets|vd_ui|vd_app' "src/$d/CMakeLists.txt" | sed "s|^|layer check: src/$d/CMakeLists.txt:|; s|$|: a logic or core library links widgets or a window library|"
    fail=1
  fi
done
# core builds on Qt Core alone.
if grep -rnE "#[[:space:]]*include[[:space:]]*\"(${others})/" src/core >/dev/null; then
  grep -rnE "#[[:space:]]*include[[:space:]]*\"(${others})/" src/core |
    sed 's/^/layer check: /; s/$/: core includes a logic header/'
  fail=1
fi
[ $fail -eq 0 ] && echo "layer check: ok"
exit $fail
