"use strict";
// Draws the bundled LED readings; the live tiles stay empty until the greenhouse service is reachable.
(function () {
  var colors = { led1: "#a855f7", led2: "#ec4899", led3: "#0ea5e9" };
  var svg = document.getElementById("chart");
  var ns = "http://www.w3.org/2000/svg";

  function el(name, attrs) {
    var e = document.createElementNS(ns, name);
    Object.keys(attrs).forEach(function (k) { e.setAttribute(k, attrs[k]); });
    svg.appendChild(e);
    return e;
  }

  function draw(rows) {
    // The file's tail holds late readings; order by time before drawing.
    rows = rows.slice().sort(function (a, b) { return a.time < b.time ? -1 : a.time > b.time ? 1 : 0; });
    var t0 = Date.parse(rows[0].time), t1 = Date.parse(rows[rows.length - 1].time);
    var max = 2000;
    for (var y = 0; y <= 4; y++) el("line", { "class": "grid", x1: 0, x2: 320, y1: 10 + y * 35, y2: 10 + y * 35 });
    Object.keys(colors).forEach(function (key) {
      var pts = rows.filter(function (r) { return r[key] !== null; }).map(function (r) {
        var x = (Date.parse(r.time) - t0) / (t1 - t0) * 320;
        return x.toFixed(1) + "," + (150 - r[key] / max * 140).toFixed(1);
      });
      el("polyline", { points: pts.join(" "), stroke: colors[key] });
    });
    document.getElementById("updated").textContent = "last reading " + rows[rows.length - 1].time.replace("T", " ");
  }

  fetch("data/total04.json").then(function (r) { return r.json(); }).then(draw).catch(function () {
    document.getElementById("updated").textContent = "no data";
  });

  var tour = document.getElementById("tour");
  for (var i = 1; i <= 6; i++) {
    var img = document.createElement("img");
    img.src = "img/screen-" + i + ".png";
    img.alt = "Dashboard layout " + i;
    img.loading = "lazy";
    tour.appendChild(img);
  }
})();
