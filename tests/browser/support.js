'use strict';
// What the browser tests share: a study server of our own on a free loopback
// port over a copy of the shipped site and sample study, the headless browser,
// the watch kept on every page (console, refused and looping requests), the
// sample form's fields, and the answers file read back.
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const path = require('node:path');

const source = process.env.SUITE_SOURCE_DIR || path.resolve(__dirname, '../..');
const output = process.env.BROWSER_OUTPUT || path.resolve('test-output/browser');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium-headless-shell';

// The package is installed by `make deps`; without it the tests fail here.
const puppeteer = require('puppeteer-core');

function required(name) {
	const value = process.env[name];
	assert.ok(value && fs.existsSync(value), `${name} must name an existing file (got "${value || ''}")`);
	return value;
}

function freePort() {
	return new Promise((resolve, reject) => {
		const probe = net.createServer();
		probe.once('error', reject);
		probe.listen(0, '127.0.0.1', () => {
			const { port } = probe.address();
			probe.close(() => resolve(port));
		});
	});
}

function get(port, target) {
	return new Promise((resolve, reject) => {
		const request = http.get({ host: '127.0.0.1', port, path: target, timeout: 5000 }, (response) => {
			let body = '';
			response.setEncoding('latin1');
			response.on('data', (chunk) => { body += chunk; });
			response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body }));
		});
		request.on('timeout', () => request.destroy(new Error('timeout')));
		request.on('error', reject);
	});
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A server root as the demo lays it out: the shipped Pages and Modules, the
// sample study in Etudes, an empty Logs; the shipped settings on a free port.
async function startServer(name) {
	const talvek = required('TALVEK');
	const folder = path.join(output, name);
	fs.rmSync(folder, { recursive: true, force: true });
	const root = path.join(folder, 'root');
	fs.mkdirSync(path.join(root, 'Logs'), { recursive: true });
	fs.mkdirSync(path.join(root, 'Etudes'), { recursive: true });
	fs.cpSync(path.join(source, 'data/site/Pages'), path.join(root, 'Pages'), { recursive: true });
	fs.cpSync(path.join(source, 'data/site/Modules'), path.join(root, 'Modules'), { recursive: true });
	for (const extension of ['hyp', 'que', 'rep', 'ouv'])
		fs.copyFileSync(path.join(source, `data/samples/enquete.${extension}`), path.join(root, `Etudes/enquete.${extension}`));
	const settings = path.join(folder, 'settings');
	fs.cpSync(path.join(source, 'data/settings'), settings, { recursive: true });
	const port = await freePort();
	const ini = path.join(settings, 'Quorin/Talvek.ini');
	const text = fs.readFileSync(ini, 'latin1');
	assert.match(text, /^Port=\d+$/m, 'the shipped settings name a port');
	fs.writeFileSync(ini, text.replace(/^Port=\d+$/m, `Port=${port}`), 'latin1');

	const log = fs.openSync(path.join(folder, 'server.log'), 'w');
	const child = childProcess.spawn(talvek, [], {
		env: { ...process.env, XDG_CONFIG_HOME: settings, TALVEK_SERVER_ROOT: root },
		stdio: ['ignore', log, log],
	});
	let exited = null;
	let logClosed = false;
	const exit = new Promise((resolve) => child.once('exit', (code, signal) => { exited = { code, signal }; resolve(exited); }));
	const deadline = Date.now() + 30000;
	for (;;) {
		try {
			const answer = await get(port, '/');
			if (answer.status === 200)
				break;
		} catch (e) {
			// not listening yet
		}
		const problem = exited !== null ? `the study server ended before it answered: ${JSON.stringify(exited)}`
			: Date.now() > deadline ? 'the study server does not answer within 30 s' : null;
		if (problem !== null) {
			child.kill('SIGKILL');
			fs.closeSync(log);
			assert.fail(problem);
		}
		await sleep(100);
	}
	return {
		port,
		root,
		folder,
		url: (target) => `http://127.0.0.1:${port}${target}`,
		get: (target) => get(port, target),
		async stop() {
			if (exited === null) {
				child.kill('SIGTERM');
				let timer;
				const late = new Promise((resolve) => { timer = setTimeout(() => resolve(null), 30000); });
				const stopped = await Promise.race([exit, late]);
				clearTimeout(timer);
				if (stopped === null) {
					child.kill('SIGKILL');
					assert.fail('the study server stops within 30 s of SIGTERM');
				}
			}
			if (!logClosed) {
				logClosed = true;
				fs.closeSync(log);
			}
			return exited;
		},
		// The traffic logs the server wrote (Logs of its root and of the study).
		logText() {
			let text = '';
			for (const logs of [path.join(root, 'Logs'), path.join(root, 'Etudes/Logs')]) {
				if (!fs.existsSync(logs))
					continue;
				for (const file of fs.readdirSync(logs))
					text += fs.readFileSync(path.join(logs, file), 'latin1');
			}
			return text;
		},
	};
}

// The answers file of the server's sample study, read by our own reader:
// [{variable: value}], closed answers as codes joined by ";".
function readAnswers(server) {
	const reader = required('READ_ANSWERS');
	const text = childProcess.execFileSync(reader, [path.join(server.root, 'Etudes/enquete.que')], { encoding: 'utf8' });
	const lines = text.split('\n').filter((line) => line !== '');
	const names = lines[0].split('\t');
	return lines.slice(1).map((line) => {
		const values = line.split('\t');
		return Object.fromEntries(names.map((name, i) => [name, values[i] || '']));
	});
}

async function launchBrowser() {
	assert.ok(fs.existsSync(chromium), `the headless browser ${chromium} is installed (package chromium-headless-shell)`);
	return puppeteer.launch({
		executablePath: chromium,
		headless: 'shell',
		// Nothing but our loopback server is reached: every other address goes
		// to a proxy that is not there.
		args: ['--no-sandbox', '--proxy-server=127.0.0.1:9', '--proxy-bypass-list=127.0.0.1',
			'--disable-background-networking', '--disable-component-update', '--no-first-run'],
		protocolTimeout: 120000,
	});
}

// Keeps what a respondent would see go wrong on a page: console errors,
// script errors, requests that fail, answer 404, or redirect to themselves.
function watch(page) {
	const seen = { errors: [], refused: [], dialogs: [], posts: 0 };
	page.on('console', (message) => {
		if (message.type() === 'error')
			seen.errors.push(`console: ${message.text()} (${page.url()})`);
	});
	page.on('pageerror', (error) => seen.errors.push(`script: ${error.message} (${page.url()})`));
	page.on('requestfailed', (request) => seen.refused.push(`${request.url()} failed: ${request.failure()?.errorText}`));
	page.on('request', (request) => { if (request.method() === 'POST') seen.posts++; });
	page.on('response', (response) => {
		const status = response.status();
		if (status === 404)
			seen.refused.push(`${response.url()} answered 404`);
		const location = response.headers().location;
		if (status >= 300 && status < 400 && location !== undefined) {
			let target = '';
			try { target = new URL(location, response.url()).pathname; } catch (e) { target = location; }
			if (target === new URL(response.url()).pathname)
				seen.refused.push(`${response.url()} redirects to itself`);
		}
	});
	page.on('dialog', async (dialog) => {
		seen.dialogs.push(dialog.message());
		await dialog.dismiss();
	});
	return seen;
}

// The sample form (three pages, three questions each) filled as a person
// would: clicks for the choices, typing for the rest.
async function clickChoice(page, name, code) {
	const box = await page.$(`input[name="${name}"][value="${code}"]`);
	assert.ok(box, `the form shows a box ${name}=${code}`);
	await box.click();
}

async function typeInto(page, name, text) {
	const field = await page.$(`input[name="${name}"]:not([type="hidden"]), textarea[name="${name}"]`);
	assert.ok(field, `the form shows a field ${name}`);
	await field.click({ clickCount: 3 });
	await field.type(text);
}

async function press(page, label, navigates = true) {
	const buttons = await page.$$('input[type="submit"], button');
	let target = null;
	for (const button of buttons) {
		const text = await button.evaluate((element) => element.value || element.textContent || '');
		if (text.trim() === label)
			target = button;
	}
	assert.ok(target, `the page has a button "${label}"`);
	if (!navigates)
		return target.click();
	await Promise.all([page.waitForNavigation({ waitUntil: 'load', timeout: 60000 }), target.click()]);
}

// The answers of one respondent, as clicked and typed, and as the answers
// file gives them back.
function answersFor(n) {
	return {
		sexe: 1 + (n % 2),
		region: 1 + (n % 4),
		loisirs: n % 2 === 0 ? [1, 3] : [4, 2],
		note: 1 + (n % 5),
		age: String(18 + (n % 60)),
		revenu: String(1200 + 7 * n),
		avis: `Réponse envoyée n°${n} : très « bien »`,
		postal: String(10000 + 37 * n),
		date: `${String(1 + (n % 28)).padStart(2, '0')}/07/2026`,
	};
}

function expectedRow(answers) {
	return {
		sexe: String(answers.sexe),
		region: String(answers.region),
		// A browser sends ticked boxes in the page's order, whatever the order of the clicks.
		loisirs: [...answers.loisirs].sort((a, b) => a - b).join(';'),
		note: String(answers.note),
		age: answers.age,
		revenu: answers.revenu,
		avis: answers.avis,
		postal: answers.postal,
		date: answers.date,
	};
}

async function shot(page, name) {
	fs.mkdirSync(output, { recursive: true });
	await page.screenshot({ path: path.join(output, `${name}.png`), fullPage: true });
}

// The whole road for one respondent: the three pages with "Suivant", then
// the send button; screenshots when a name is given.
async function fillRoad(page, server, answers, screenshots) {
	await page.goto(server.url('/enquete.hyp?query=input&form=Questionnaire'), { waitUntil: 'load' });
	if (screenshots)
		await shot(page, `${screenshots}-1-empty`);
	await clickChoice(page, 'v1', answers.sexe);
	await clickChoice(page, 'v2', answers.region);
	for (const code of answers.loisirs)
		await clickChoice(page, 'v3', code);
	if (screenshots)
		await shot(page, `${screenshots}-1`);
	await press(page, 'Suivant');
	await clickChoice(page, 'v4', answers.note);
	await typeInto(page, 'v5', answers.age);
	await typeInto(page, 'v6', answers.revenu);
	if (screenshots)
		await shot(page, `${screenshots}-2`);
	await press(page, 'Suivant');
	await typeInto(page, 'v7', answers.avis);
	await typeInto(page, 'v8', answers.postal);
	await typeInto(page, 'v9', answers.date);
	if (screenshots)
		await shot(page, `${screenshots}-3`);
	const send = await page.$$eval('input[type="submit"]', (all) => all.map((b) => b.value).filter((v) => v !== 'Précédent'));
	assert.equal(send.length, 1, `the last page has one send button (${send.join(', ')})`);
	await press(page, send[0]);
	if (screenshots)
		await shot(page, `${screenshots}-4-sent`);
}

module.exports = {
	answersFor, clickChoice, expectedRow, fillRoad, launchBrowser, output, press, readAnswers, shot, startServer,
	typeInto, watch,
};
