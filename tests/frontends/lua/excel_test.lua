-- The workbook bindings on real .xlsx files, read back by the library and by openpyxl.
local check = require("fern_check")

local path = check.work .. "/report.xlsx"
local doc, sheet, sheet1, scratch

local function is_handle(r)
  check.eq(r.n, 1, "result count")
  check.eq(type(r[1]), "userdata", "a handle")
end
local function keep(set)
  return function(r)
    is_handle(r)
    set(r[1])
  end
end
local names = check.names

check.rows("excel", {
  {"QV_Excel_CreateDocument", min = 1, fails = check.NIL,
   good = {path}, ok = keep(function(h) doc = h end)},
  {"QV_Excel_AddWorksheet", min = 1, fails = check.NIL,
   wrong = {"document", "Data"}, wrong_code = 51,
   good = function() return {doc, "Data"} end, ok = keep(function(h) sheet = h end)},
  {"QV_Excel_OpenWorksheet", min = 2, fails = check.NIL,
   wrong = function() return {doc, 5} end, wrong_code = 53,
   good = function() return {doc, "Data"} end, ok = is_handle},
  {"QV_Excel_OpenWorksheet_ByNumber", min = 2, fails = check.NIL,
   wrong = function() return {doc, "1"} end, wrong_code = 53,
   good = function() return {doc, 1} end, ok = keep(function(h)
     sheet1 = h
     reaper.QV_Excel_SetCellValue(sheet1, "A1", "Notes")
   end)},
  {"QV_Excel_SetCellValue", min = 3, fails = check.NOTHING,
   wrong = {"sheet", "A1", "Name"}, wrong_code = 51,
   good = function() return {sheet, "A1", "Name"} end, ok = check.NOTHING},
  {"QV_Excel_SetCellValue_ByNumber", min = 4, fails = check.NOTHING,
   wrong = function() return {sheet, "2", 1, "Gunshot"} end, wrong_code = 55,
   good = function() return {sheet, 2, 1, "Gunshot"} end, ok = check.NOTHING},
  {"QV_Excel_GetCellValue", min = 2, fails = check.EMPTY_TEXT,
   wrong = function() return {sheet, 11} end, wrong_code = 55,
   good = function() return {sheet, "A1"} end, ok = {"Name", n = 1}},
  {"QV_Excel_GetCellValue_ByNumber", min = 3, fails = check.EMPTY_TEXT,
   wrong = {{}, 2, 1}, wrong_code = 51,
   good = function() return {sheet, 2, 1} end, ok = {"Gunshot", n = 1}},
  {"QV_Excel_SaveDocument", min = 1, fails = check.NOTHING,
   wrong = {true, path}, wrong_code = 51,
   good = function() return {doc} end, ok = check.NOTHING},
  {"QV_Excel_GetWorksheetList", min = 1, fails = check.NIL,
   wrong = {5}, wrong_code = 51,
   good = function() return {doc, "", false, {}} end, ok = function(r)
     check.eq(r.n, 1, "result count")
     check.eq(names(r[1]), {"Sheet1", "Data"}, "sheets")
     check.eq(type(r[1][2].Worksheet), "userdata", "a worksheet handle")
   end},
  {"QV_Excel_SearchCellsInWorksheet", min = 2, fails = check.NIL,
   wrong = {"sheet", "Gun"}, wrong_code = 51,
   good = function() return {sheet, "Gun", "", false} end, ok = function(r)
     check.eq(r[1].Name, "Data", "sheet name")
     -- Rows are keyed by their number as a string.
     check.eq(r[1].Cells, {["2"] = {A = "Gunshot"}}, "cells")
   end},
  {"QV_Excel_SearchCellsInAllWorksheets", min = 2, fails = check.NIL,
   wrong = {sheet ~= nil, "Gun"}, wrong_code = 51,
   good = function() return {doc, "^N.*", "", true} end, ok = function(r)
     check.eq(names(r[1]), {"Sheet1", "Data"}, "sheets with hits")
     check.eq(r[1][2].Cells, {["1"] = {A = "Name"}}, "cells")
   end},
  {"QV_Excel_SearchRowsInWorksheet", min = 3, fails = check.NIL,
   wrong = {1, "Gun", "A"}, wrong_code = 51,
   good = function() return {sheet, "Gunshot", "A", "1:2,A:B", true} end, ok = function(r)
     check.eq(r[1].Cells, {["2"] = {A = "Gunshot", B = ""}}, "cells")
   end},
  {"QV_Excel_SearchRowsInAllWorksheets", min = 3, fails = check.NIL,
   wrong = {"document", "Gun", "A"}, wrong_code = 51,
   good = function() return {doc, "Gun", "1", "", false} end, ok = function(r)
     check.eq(names(r[1]), {"Data"}, "sheets with hits")
   end},
  {"QV_Excel_RenameWorksheet", min = 2, fails = check.NOTHING,
   wrong = {"sheet", "Loudness"}, wrong_code = 51,
   good = function() return {sheet, "Loudness"} end, ok = function(r)
     check.results(r, check.NOTHING)
     check.eq(names(reaper.QV_Excel_GetWorksheetList(doc)), {"Sheet1", "Loudness"}, "sheets")
   end},
  {"QV_Excel_DeleteWorksheet", min = 1, fails = check.NOTHING,
   wrong = {"sheet"}, wrong_code = 51,
   good = function()
     scratch = reaper.QV_Excel_AddWorksheet(doc, "Scratch")
     return {scratch}
   end, ok = function(r)
     check.results(r, check.NOTHING)
     check.eq(names(reaper.QV_Excel_GetWorksheetList(doc)), {"Sheet1", "Loudness"}, "sheets")
   end},
  {"QV_Excel_CloseFile", fails = check.NOTHING,
   good = function()
     reaper.QV_Excel_SaveDocument(doc, "")
     return {doc}
   end, ok = function(r)
     check.results(r, check.NOTHING)
     check.eq(reaper.QV_Excel_GetCellValue(sheet, "A1"), "", "a closed workbook's cell")
     check.eq(check.code(), 51, "error code")
   end},
  {"QV_Excel_OpenFile", min = 1, fails = check.NIL,
   wrong = {5}, wrong_code = 22,
   good = {path}, ok = keep(function(h) doc = h end)},
})

-- What was saved, read back through the library and by openpyxl.
local reopened = reaper.QV_Excel_OpenWorksheet(doc, "Loudness")
check.set_context("reopened workbook")
check.eq(reaper.QV_Excel_GetCellValue_ByNumber(reopened, 2, 1), "Gunshot", "saved cell")
local python = io.popen("/usr/bin/python3 -c \"import openpyxl, sys; wb = openpyxl.load_workbook(sys.argv[1]); " ..
                        "ws = wb['Loudness']; print(wb.sheetnames, ws['A1'].value, ws['A2'].value)\" '" .. path .. "'")
check.eq(python:read("l"), "['Sheet1', 'Loudness'] Name Gunshot", "as openpyxl reads it")
python:close()

check.cases("QV_Excel_GetWorksheetList", {
  {"with a flag that is no boolean (plain text search)", {doc, "oud", 1, {}},
   function(r) check.eq(names(r[1]), {"Loudness"}, "sheets") end, 0},
  {"with a pattern that matches no whole name", {doc, "oud", true, {}}, check.EMPTY_TABLE, 0},
  {"with an exclusion list", {doc, "", false, {"Sheet1"}}, function(r) check.eq(names(r[1]), {"Loudness"}, "sheets") end, 0},
})

-- Integer arguments: a whole float converts, other numbers keep their low 32 bits, a string
-- is no number.
check.cases("QV_Excel_GetCellValue_ByNumber", {
  {"row 2.0", {reopened, 2.0, 1}, {"Gunshot", n = 1}, 0},
  {"row 2^32 + 2", {reopened, 2 ^ 32 + 2, 1}, {"Gunshot", n = 1}, 0},
  {"row 2.5", {reopened, 2.5, 1}, check.EMPTY_TEXT, 55},
})

-- A text stops at its first zero byte; a number is no text.
check.cases("QV_Excel_OpenWorksheet", {
  {"a name with a zero byte", {doc, "Loudness\0junk"}, is_handle, 0},
  {"a number as the name", {doc, 1}, check.NIL, 53},
})

-- Creating over an existing file: overwriting is on unless the flag is the boolean false.
check.cases("QV_Excel_CreateDocument", {
  {"without overwriting", {path, false}, function(r)
     is_handle(r)
     reaper.QV_Excel_SaveDocument(r[1], "")
     check.ok(io.open(check.work .. "/report_1.xlsx") ~= nil, "a numbered new file")
   end, 0},
  {"with 0 as the flag", {path, 0}, is_handle, 0},
})

-- No document closes every open workbook.
check.cases("QV_Excel_CloseFile", {
  {"without a document", {}, function(r)
     check.results(r, check.NOTHING)
     check.eq(reaper.QV_Excel_GetCellValue(reopened, "A1"), "", "a closed workbook's cell")
     check.eq(check.code(), 51, "error code of the closed workbook's cell")
   end, 0},
})

check.finish()
