// Reference for the benchmark table: a minimal Node.js server on a loopback
// port answering the bytes Talverine answered in the same run, with the same
// headers. Usage: node node_server.js <folder holding about, profile, diagnose>
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const folder = process.argv[2];
const bodies = {};
for (const name of ['about', 'profile', 'diagnose']) {
  bodies['/api/' + name] = fs.readFileSync(path.join(folder, name));
}
const headers = {
  'Content-Type': 'application/json; charset=utf-8',
  'X-Content-Type-Options': 'nosniff',
  'X-Frame-Options': 'DENY',
  'Referrer-Policy': 'no-referrer',
  'Cache-Control': 'no-store',
  'Content-Security-Policy':
    "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; script-src 'self'; " +
    "connect-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'self'",
};
const server = http.createServer((req, res) => {
  const body = bodies[req.url.split('?')[0]];
  if (!body) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, headers);
  res.end(body);
});
server.listen(0, '127.0.0.1', () => console.log(server.address().port));
