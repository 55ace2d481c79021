-- wrk script: each request uploads a small file under its own name, either as
-- a PUT or as a form POST (method=PUT), as set by the UPLOAD_FORM variable.
local counter = 0
local form = os.getenv("UPLOAD_FORM") == "1"
local content = string.rep("y", 1024)

request = function()
    counter = counter + 1
    local name = string.format("f%d-%d", math.random(1, 1000000000), counter)
    if form then
        local body = "method=PUT&user=u&password=p&where=pages&ext=txt&nq=0" .. "\0" .. content
        return wrk.format("POST", "/u/" .. name .. ".hyp", {["Content-Length"] = #body}, body)
    end
    local body = "u:p:pages::::0" .. "\0" .. content
    return wrk.format("PUT", "/u/" .. name .. ".txt", {["Content-Length"] = #body}, body)
end
