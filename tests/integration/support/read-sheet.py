"""Reads an exported spreadsheet back with Python's own csv module or openpyxl and prints JSON.

  read-sheet.py csv FILE   -> {"bom": bool, "crlf": bool, "rows": [[text, ...], ...]}
  read-sheet.py xlsx FILE  -> {"sheet": name, "rows": [[{"v": value, "t": type, "b": bold, "f": format}, ...], ...]}

Independent of the writer: nothing here comes from the program or its libraries.
"""
import csv
import io
import json
import sys


def read_csv(path):
    with open(path, 'rb') as raw:
        data = raw.read()
    text = data.decode('utf-8-sig')
    rows = list(csv.reader(io.StringIO(text, newline='')))
    # Every record ends with CRLF (a line break inside a quoted field may be anything).
    crlf = data.endswith(b'\r\n') and data.count(b'\r\n') >= len(rows)
    return {'bom': data.startswith(b'\xef\xbb\xbf'), 'crlf': crlf, 'rows': rows}


def read_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    rows = []
    for row in sheet.iter_rows():
        rows.append([{'v': cell.value, 't': cell.data_type, 'b': bool(cell.font and cell.font.b), 'f': cell.number_format} for cell in row])
    return {'sheet': sheet.title, 'sheets': len(book.worksheets), 'rows': rows}


if __name__ == '__main__':
    kind, path = sys.argv[1], sys.argv[2]
    print(json.dumps(read_csv(path) if kind == 'csv' else read_xlsx(path), ensure_ascii=False))
