# Reads a workbook with xlrd and prints what a spreadsheet program would show, as JSON:
# the BIFF version, code page and, per sheet, its name, size and every cell's type, value and boldness.
import json
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
out = {"biff": book.biff_version, "codepage": book.codepage, "sheets": []}
for sheet in book.sheets():
    rows = []
    for r in range(sheet.nrows):
        row = []
        for c in range(sheet.ncols):
            xf = book.xf_list[sheet.cell_xf_index(r, c)]
            row.append({
                "type": sheet.cell_type(r, c),
                "value": sheet.cell_value(r, c),
                "bold": book.font_list[xf.font_index].weight >= 700,
                "align": xf.alignment.hor_align,
            })
        rows.append(row)
    out["sheets"].append({"name": sheet.name, "rows": sheet.nrows, "cols": sheet.ncols, "cells": rows})
print(json.dumps(out, ensure_ascii=False))
