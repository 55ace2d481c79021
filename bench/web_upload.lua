-- wrk script: each request uploads a small file under its own name, either as
-- a PUT or as a form POST (method=PUT), as set by the UPLOAD_FORM variable.
-- UPLOAD_PATH (default /u/) is the folder of the upload address.
-- Names are unique across threads and runs: each thread gets its number from
-- setup() and seeds its own generator once (wrk gives every thread a fresh Lua
-- state whose unseeded generator repeats the same names), and a counter
-- numbers its requests.
local form = os.getenv("UPLOAD_FORM") == "1"
local path = os.getenv("UPLOAD_PATH") or "/u/"
local content = string.rep("y", 1024)
local kind = form and "f" or "p"

local threads = 0
function setup(thread)
    threads = threads + 1
    thread:set("number", threads)
end

local counter = 0
local tag = ""
function init(args)
    local n = number or 0
    math.randomseed(os.time() * 1000 + n * 7919)
    tag = string.format("%s%d-%08x", kind, n, math.random(0, 0x7fffffff))
end

request = function()
    counter = counter + 1
    local name = string.format("%s-%d", tag, counter)
    if form then
        local body = "method=PUT&user=u&password=p&where=pages&ext=txt&nq=0" .. "\0" .. content
        return wrk.format("POST", path .. name .. ".hyp", {["Content-Length"] = #body}, body)
    end
    local body = "u:p:pages::::0" .. "\0" .. content
    return wrk.format("PUT", path .. name .. ".txt", {["Content-Length"] = #body}, body)
end
